// SPDX-License-Identifier: GPL-3.0-or-later
// The artwork exports: the PNG against the print picture, the options on pixels, and the PDF
// and SVG turned back into pixels by real renderers (pdftoppm, rsvg-convert) against the PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "core/printing/GerberTestSupport.h"
#include "core/printing/PrintingTestSupport.h"
#include "printing/ArtworkExport.h"
#include "printing/BoardPicture.h"
#include "platform/BinaryFile.h"

namespace veltrona {
namespace {

using testing::buildPicture;
using testing::makePrintingState;
using testing::pictureColor;

QString run(const QString& program, const QStringList& args, int& status) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        status = -1;
        return QStringLiteral("did not finish");
    }
    status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

class ArtworkExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state = makePrintingState();
        testing::fillSampleBoard(state->document.board);
        // A second closed shape of tracks near the far corner, with a fill, so the right and
        // bottom margins hold copper.
        BoardModel& b = state->document.board;
        testing::addTrack(b, 400, 250, 447, 250, 3);
        testing::addTrack(b, 447, 250, 447, 297, 3);
        testing::addTrack(b, 447, 297, 400, 297, 3);
        testing::addTrack(b, 400, 297, 400, 250, 3);
        testing::addFill(b, 420, 270);
        testing::addBoardPad(b, 60, 250, 6);
    }

    ArtworkSource source() {
        return {state->document.board, state->components, state->settings.display.componentWidth};
    }
    QString exportTo(ArtworkFormat format, const QString& name, ArtworkOptions options = {},
                     int dpi = 600) {
        ArtworkRequest request;
        request.format = format;
        request.path = dir.filePath(name);
        request.dpi = dpi;
        request.options = options;
        const ArtworkExportResult result = ExportArtwork(source(), request);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        return request.path;
    }
    static QImage rgb32(const QString& path) {
        QImage image(path);
        if (image.hasAlphaChannel()) {
            QImage white(image.size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            QPainter painter(&white);
            painter.drawImage(0, 0, image);
            painter.end();
            return white;
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
    std::unique_ptr<EditorState> state;
};

TEST_F(ArtworkExportTest, PngAt600DpiIsThePrintPictureWithItsResolution) {
    const QString path = exportTo(ArtworkFormat::Png, "board.png");
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    const QImage png(path);
    // 600 dots per inch is 23622 dots per metre, as the pHYs chunk stores it.
    EXPECT_EQ(png.dotsPerMeterX(), 23622);
    EXPECT_EQ(png.dotsPerMeterY(), 23622);
    // The print picture at 600 dots per inch and 100 pixels per inch: s = 6.
    PrintSettings print;
    print.printerDpi = 600;
    print.boardPpi = kTrueSizeBoardPpi;
    const double s = PrintScaleFor(print).s;
    ASSERT_EQ(s, 6.0);
    const QImage picture = buildPicture(*state, WhatToPrint::BoardOnly, s);
    ASSERT_EQ(png.size(), picture.size());
    EXPECT_EQ(png.size(), QSize(6 * 453, 6 * 303));
    EXPECT_TRUE(png.convertToFormat(QImage::Format_RGB32) == picture);
}

TEST_F(ArtworkExportTest, MirrorNegativeAndCalibrationChangeThePngAsStated) {
    const QImage plain(exportTo(ArtworkFormat::Png, "plain.png", {}, 300));
    const QImage base = plain.convertToFormat(QImage::Format_RGB32);
    ArtworkOptions mirror;
    mirror.mirror = true;
    EXPECT_TRUE(QImage(exportTo(ArtworkFormat::Png, "mirror.png", mirror, 300))
                    .convertToFormat(QImage::Format_RGB32) == base.mirrored(true, false));

    ArtworkOptions negative;
    negative.negative = true;
    const QImage inverse =
        QImage(exportTo(ArtworkFormat::Png, "negative.png", negative, 300)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(inverse.size(), base.size());
    int64_t wrong = 0;
    for (int y = 0; y < base.height(); ++y) {
        for (int x = 0; x < base.width(); ++x) {
            if ((inverse.pixel(x, y) & 0xFFFFFF) != (~base.pixel(x, y) & 0xFFFFFF)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Copper (a track's middle) white, the empty board black.
    const int trackY = PictureCoordinate(100, 1, 3.0);
    EXPECT_EQ(pictureColor(inverse, PictureCoordinate(130, 1, 3.0), trackY), kWhite);
    EXPECT_EQ(pictureColor(inverse, PictureCoordinate(200, 1, 3.0), trackY), kBlack);

    ArtworkOptions wider;
    wider.scaleX = 101.0;
    const QImage stretched =
        QImage(exportTo(ArtworkFormat::Png, "wider.png", wider, 300)).convertToFormat(QImage::Format_RGB32);
    EXPECT_NEAR(stretched.width(), base.width() * 1.01, 1.0);
    EXPECT_EQ(stretched.height(), base.height());
    // The via at x = 300 moves 1 % further right, within a pixel.
    const int viaX = PictureCoordinate(300, 1, 3.0);
    const int viaY = PictureCoordinate(60, 1, 3.0);
    const auto leftEdge = [viaY](const QImage& image, int from) {
        for (int x = from; x < image.width(); ++x) {
            if (pictureColor(image, x, viaY) == kBlack) return x;
        }
        return -1;
    };
    const int before = leftEdge(base, viaX - 40);
    const int after = leftEdge(stretched, viaX - 40);
    ASSERT_GT(before, 0);
    EXPECT_NEAR(after, before * 1.01, 1.0);
}

TEST(ArtworkOptionsOnPictures, NegativeStopsAtTheMarginAndAllOffChangesNothing) {
    auto state = makePrintingState();
    testing::fillSampleBoard(state->document.board);
    const QImage picture = buildPicture(*state, WhatToPrint::Both, 1.0);
    const BoardRect& rect = state->document.board.boardRect;
    EXPECT_TRUE(ApplyArtworkOptions(picture, rect, 1.0, ArtworkOptions{}) == picture);
    ArtworkOptions negative;
    negative.negative = true;
    const QImage inverse = ApplyArtworkOptions(picture, rect, 1.0, negative);
    // At s = 1 the outline and its margin end at 449 + 4 = 453 units; the picture is 455 wide.
    EXPECT_EQ(ArtworkArea(rect, 1.0), QRect(0, 0, 453, 303));
    EXPECT_EQ(pictureColor(inverse, 452, 200), kBlack);
    EXPECT_EQ(pictureColor(inverse, 453, 200), kWhite);
    EXPECT_EQ(pictureColor(inverse, 100, 302), kBlack);
    EXPECT_EQ(pictureColor(inverse, 100, 303), kWhite);
    // Grey copper (Both) turns to its inverse, 127.
    const int x = PictureCoordinate(250, 1, 1.0), y = PictureCoordinate(60, 1, 1.0);
    EXPECT_EQ(pictureColor(picture, x + 3, y), 0x00808080);
    EXPECT_EQ(pictureColor(inverse, x + 3, y), 0x007F7F7F);
}

/// The "Page size" pdfinfo reports, in points.
QSizeF pageSizePoints(const QString& info) {
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    if (!m.hasMatch()) return {};
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

/// Copper is a dark pixel (the renderers may smooth edges; the picture has none).
bool copper(QRgb p) {
    return qGray(p) < 128;
}

/// How the rendered page agrees with the PNG on copper pixels.
struct Agreement {
    int64_t copperPixels = 0;
    int64_t differing = 0;
    int64_t farFromEdges = 0;  ///< Differing pixels more than 2 pixels from any copper edge.
    QPoint firstFar{-1, -1};
};
Agreement agree(const QImage& png, const QImage& page) {
    Agreement a;
    const auto at = [&](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && copper(image.pixel(x, y));
    };
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const bool expected = at(png, x, y);
            if (expected) ++a.copperPixels;
            if (expected == at(page, x, y)) continue;
            ++a.differing;
            bool nearEdge = false;
            for (int dy = -2; dy <= 2 && !nearEdge; ++dy) {
                for (int dx = -2; dx <= 2 && !nearEdge; ++dx) {
                    nearEdge = at(png, x + dx, y + dy) != expected;
                }
            }
            if (!nearEdge && a.farFromEdges++ == 0) a.firstFar = QPoint(x, y);
        }
    }
    return a;
}

void expectAgreement(const QImage& png, const QImage& page) {
    ASSERT_FALSE(page.isNull());
    // The page is the artwork's size; the renderer rounds it to whole pixels.
    EXPECT_LE(std::abs(page.width() - png.width()), 1) << page.width() << " vs " << png.width();
    EXPECT_LE(std::abs(page.height() - png.height()), 1) << page.height() << " vs " << png.height();
    // Beyond the artwork the page is white.
    for (int y = 0; y < page.height(); ++y) {
        for (int x = png.width(); x < page.width(); ++x) {
            ASSERT_FALSE(copper(page.pixel(x, y))) << x << "," << y;
        }
    }
    const Agreement a = agree(png, page);
    ASSERT_GT(a.copperPixels, 100000);
    EXPECT_GE(1.0 - double(a.differing) / double(a.copperPixels), 0.99)
        << a.differing << " of " << a.copperPixels << " copper pixels differ";
    EXPECT_EQ(a.farFromEdges, 0) << "the first at " << a.firstFar.x() << "," << a.firstFar.y();
}

TEST_F(ArtworkExportTest, PdfRenderedBackAgreesWithThePngAndHasTheTrueSizePage) {
    const QImage png = QImage(exportTo(ArtworkFormat::Png, "board.png")).convertToFormat(QImage::Format_RGB32);
    const QString pdf = exportTo(ArtworkFormat::Pdf, "board.pdf");
    const QByteArray bytes = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "the PDF embeds a picture";

    int status = 0;
    const QString info = run("pdfinfo", {pdf}, status);
    ASSERT_EQ(status, 0) << "pdfinfo (poppler-utils) failed: " << info.toStdString();
    // 453 x 303 units of 1/100 inch: 326.16 x 218.16 points, the board's size at true size.
    const QSizeF page = pageSizePoints(info);
    EXPECT_NEAR(page.width(), 326.16, 0.001) << info.toStdString();
    EXPECT_NEAR(page.height(), 218.16, 0.001) << info.toStdString();

    const QString prefix = dir.filePath("pdfpage");
    const QString out = run("pdftoppm", {"-r", "600", "-aa", "no", "-aaVector", "no", "-singlefile",
                                         "-png", pdf, prefix},
                            status);
    ASSERT_EQ(status, 0) << "pdftoppm failed: " << out.toStdString();
    expectAgreement(png, rgb32(prefix + ".png"));
}

TEST_F(ArtworkExportTest, SvgRenderedBackAgreesWithThePng) {
    const QImage png = QImage(exportTo(ArtworkFormat::Png, "board.png")).convertToFormat(QImage::Format_RGB32);
    const QString svg = exportTo(ArtworkFormat::Svg, "board.svg");
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.contains("<image")) << "the SVG embeds a picture";
    EXPECT_TRUE(text.contains("width=\"115.06mm\"")) << text.left(600).toStdString();
    int status = 0;
    const QString rendered = dir.filePath("svgpage.png");
    const QString out =
        run("rsvg-convert", {"-d", "600", "-p", "600", "-b", "white", "-o", rendered, svg}, status);
    ASSERT_EQ(status, 0) << "rsvg-convert (librsvg2-bin) failed: " << out.toStdString();
    expectAgreement(png, rgb32(rendered));
}

/// Ink of either palette colour: black or grey (the renderers may smooth edges).
bool ink(QRgb p) {
    return qGray(p) < 192;
}

/// The ink pixels of `a` that lie further than 2 pixels (in x or y) from every ink pixel of `b`.
int64_t inkAwayFrom(const QImage& a, const QImage& b, QPoint& first) {
    // b's ink grown by 2 pixels each way, rows then columns.
    const int w = a.width(), h = a.height();
    std::vector<uint8_t> rows(std::size_t(w) * h, 0), grown(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int dx = -2; dx <= 2 && !rows[std::size_t(y) * w + x]; ++dx) {
                const int xx = x + dx;
                if (xx >= 0 && xx < b.width() && y < b.height() && ink(b.pixel(xx, y))) {
                    rows[std::size_t(y) * w + x] = 1;
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int dy = -2; dy <= 2; ++dy) {
                const int yy = y + dy;
                if (yy >= 0 && yy < h && rows[std::size_t(yy) * w + x]) {
                    grown[std::size_t(y) * w + x] = 1;
                    break;
                }
            }
        }
    }
    int64_t away = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (ink(a.pixel(x, y)) && !grown[std::size_t(y) * w + x] && away++ == 0) first = {x, y};
        }
    }
    return away;
}

// The shipped library's parts as placed on a board: DIP 8 plain and flipped, a resistor with
// swapped axes, a diode with a fill point flipped in y and an LED (arcs) swapped and flipped.
// The vector files draw every outline, arc and pad where the print picture has it, and texts
// in the family the picture finds for a cut font name.
TEST(ArtworkExportComponents, VectorFilesDrawTheShippedPartsInEveryOrientationAsThePictureDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testing::writeShippedLibrary(dir.path());
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    ReadComponentLibrary(state->components.library, dir.filePath("board.lib"));
    testing::fillEveryKindBoard(state->document.board);
    // Every orientation of a DIP 8 as well, in a row below the others.
    int x = 20;
    for (const int8_t fx : {1, -1}) {
        for (const int8_t fy : {1, -1}) {
            for (const bool swap : {false, true}) {
                testing::addComponent(state->document.board, int16_t(x), 165, "DIP 8", {fx, fy, swap});
                x += 28;
            }
        }
    }
    // A font name as the board file keeps it, cut to 14 characters: "DejaVu Sans Mono".
    testing::addText(state->document.board, 20, 182, "MONO 0Oil", 12);
    state->document.board.texts[state->document.board.textCount].fontName = "DejaVu Sans Mo";
    state->document.board.boardRect = BoardRect{1, 1, 250, 200};
    const ArtworkSource source{state->document.board, state->components, 2};
    for (const WhatToPrint what : {WhatToPrint::ComponentsOnly, WhatToPrint::Both}) {
        for (const ArtworkFormat format : {ArtworkFormat::Png, ArtworkFormat::Pdf, ArtworkFormat::Svg}) {
            ArtworkRequest request;
            request.format = format;
            request.what = what;
            request.path = dir.filePath(format == ArtworkFormat::Png ? "parts.png"
                                        : format == ArtworkFormat::Pdf ? "parts.pdf" : "parts.svg");
            const ArtworkExportResult result = ExportArtwork(source, request);
            ASSERT_TRUE(result.ok()) << result.error.toStdString();
        }
        const QImage png = QImage(dir.filePath("parts.png")).convertToFormat(QImage::Format_RGB32);
        int status = 0;
        run("pdftoppm", {"-r", "600", "-aa", "no", "-aaVector", "no", "-singlefile", "-png",
                         dir.filePath("parts.pdf"), dir.filePath("pdfparts")},
            status);
        ASSERT_EQ(status, 0);
        run("rsvg-convert", {"-d", "600", "-p", "600", "-b", "white", "-o",
                             dir.filePath("svgparts.png"), dir.filePath("parts.svg")},
            status);
        ASSERT_EQ(status, 0);
        for (const QString& rendered : {dir.filePath("pdfparts.png"), dir.filePath("svgparts.png")}) {
            SCOPED_TRACE(rendered.toStdString() + (what == WhatToPrint::Both ? " both" : " components"));
            QImage page(rendered);
            ASSERT_FALSE(page.isNull());
            page = page.convertToFormat(QImage::Format_RGB32);
            QPoint first;
            EXPECT_EQ(inkAwayFrom(png, page, first), 0) << "picture ink at " << first.x() << "," << first.y();
            EXPECT_EQ(inkAwayFrom(page, png, first), 0) << "file ink at " << first.x() << "," << first.y();
        }
    }
}

TEST_F(ArtworkExportTest, MirroredPdfIsTheMirroredPngAndAPageOptionCentresIt) {
    ArtworkOptions mirror;
    mirror.mirror = true;
    const QImage png =
        QImage(exportTo(ArtworkFormat::Png, "mirror.png", mirror)).convertToFormat(QImage::Format_RGB32);
    const QString pdf = exportTo(ArtworkFormat::Pdf, "mirror.pdf", mirror);
    int status = 0;
    const QString prefix = dir.filePath("mirrorpage");
    run("pdftoppm", {"-r", "600", "-aa", "no", "-aaVector", "no", "-singlefile", "-png", pdf, prefix},
        status);
    ASSERT_EQ(status, 0);
    expectAgreement(png, rgb32(prefix + ".png"));

    ArtworkRequest request;
    request.format = ArtworkFormat::Pdf;
    request.path = dir.filePath("a4.pdf");
    request.page = ArtworkPage::A4;
    const ArtworkExportResult a4 = ExportArtwork(source(), request);
    ASSERT_TRUE(a4.ok()) << a4.error.toStdString();
    EXPECT_EQ(a4.summary.toStdString(), "Wrote a4.pdf: 210.00 x 297.00 mm, true size, the board centred.");
    const QString info = run("pdfinfo", {request.path}, status);
    // A4 is 210 x 297 mm.
    const QSizeF page = pageSizePoints(info);
    EXPECT_NEAR(page.width(), 210 / 25.4 * 72, 0.001) << info.toStdString();
    EXPECT_NEAR(page.height(), 297 / 25.4 * 72, 0.001) << info.toStdString();
    // The artwork is centred on it: as many white dots left of it as right, above as below.
    const QString a4prefix = dir.filePath("a4page");
    run("pdftoppm", {"-r", "150", "-aa", "no", "-aaVector", "no", "-singlefile", "-png",
                     request.path, a4prefix},
        status);
    ASSERT_EQ(status, 0);
    const QImage sheet = rgb32(a4prefix + ".png");
    // 210 x 297 mm at 150 dots per inch: 1240.2 x 1753.9 dots, the renderer rounding up.
    EXPECT_NEAR(sheet.width(), 1240.2, 1.0);
    EXPECT_NEAR(sheet.height(), 1753.9, 1.0);
    QRect ink;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (copper(sheet.pixel(x, y))) ink |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), sheet.width() - 1 - ink.right(), 2);
    EXPECT_NEAR(ink.top(), sheet.height() - 1 - ink.bottom(), 2);
}

TEST_F(ArtworkExportTest, RefusedRequestsSayWhyAndLeaveTheTargetAlone) {
    const QString target = dir.filePath("keep.pdf");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct Case {
        ArtworkRequest request;
        const char* says;
        bool writing;  ///< The failure is the target's.
    };
    ArtworkRequest badScale;
    badScale.format = ArtworkFormat::Pdf;
    badScale.path = target;
    badScale.options.scaleX = 120;
    ArtworkRequest badDpi = badScale;
    badDpi.options.scaleX = 100;
    badDpi.dpi = 0;
    ArtworkRequest pngPage = badDpi;
    pngPage.format = ArtworkFormat::Png;
    pngPage.dpi = 300;
    pngPage.page = ArtworkPage::Letter;
    ArtworkRequest noFolder = badDpi;
    noFolder.dpi = 300;
    noFolder.path = dir.filePath("missing/board.pdf");
    ArtworkRequest tooLarge = noFolder;
    tooLarge.path = target;
    tooLarge.page = ArtworkPage::A4;
    tooLarge.options.scaleX = 110;
    const Case cases[] = {{badScale, "90 to 110 per cent", false},
                          {badDpi, "dots per inch", false},
                          {pngPage, "PDF and SVG only", false},
                          {noFolder, "File not found.", true}};
    for (const Case& c : cases) {
        const ArtworkExportResult result = ExportArtwork(source(), c.request);
        EXPECT_TRUE(result.error.contains(c.says)) << result.error.toStdString();
        EXPECT_EQ(result.writeFailed, c.writing) << c.says;
        EXPECT_TRUE(result.summary.isEmpty());
    }
    // A board wider than the sheet: 1193 units are 303 mm, 333.3 mm at 110 %; it fits A4
    // neither way round.
    state->document.board.boardRect = BoardRect{1, 1, 1190, 300};
    const ArtworkExportResult wide = ExportArtwork(source(), tooLarge);
    EXPECT_EQ(wide.error.toStdString(), "The board (333.3 x 77.0 mm) does not fit on an A4 page.");
    EXPECT_FALSE(wide.writeFailed);
    // A disk that fills while the file is written: the old file stays, no temporary is left.
    for (const ArtworkFormat format : {ArtworkFormat::Pdf, ArtworkFormat::Svg, ArtworkFormat::Png}) {
        ArtworkRequest request;
        request.format = format;
        request.path = target;
        request.dpi = 100;
        FailNthFileOp faults(FileOp::Sync, 1, ENOSPC);
        ArtworkExportResult full;
        {
            ScopedFileFaults scope(faults);
            full = ExportArtwork(source(), request);
        }
        EXPECT_EQ(full.error.toStdString(), "Disk full.");
        EXPECT_TRUE(full.writeFailed);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.pdf"});
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
}

TEST_F(ArtworkExportTest, AnInvertedOutlineIsRefusedInEveryFormatAndNothingIsWritten) {
    const std::string says =
        "The board outline is inverted (its corners are stored the wrong way round); set the "
        "board size again.";
    // Either pair of corners the wrong way round, or both, as a damaged file may hold them.
    for (const BoardRect rect :
         {BoardRect{450, 1, 1, 300}, BoardRect{1, 300, 450, 1}, BoardRect{450, 300, 1, 1}}) {
        state->document.board.boardRect = rect;
        for (const ArtworkFormat format :
             {ArtworkFormat::Png, ArtworkFormat::Pdf, ArtworkFormat::Svg}) {
            SCOPED_TRACE(std::to_string(rect.x1) + "," + std::to_string(rect.y1) + " format " +
                         std::to_string(int(format)));
            ArtworkRequest request;
            request.format = format;
            request.path = dir.filePath("inverted");
            const ArtworkExportResult result = ExportArtwork(source(), request);
            EXPECT_EQ(result.error.toStdString(), says);
            EXPECT_FALSE(result.writeFailed);
            EXPECT_FALSE(QFile::exists(request.path));
            if (format == ArtworkFormat::Png) {
                const ArtworkPicture picture = BuildArtworkPicture(source(), request);
                EXPECT_FALSE(picture.image.has_value());
                EXPECT_EQ(picture.error.toStdString(), says);
            }
        }
    }
    // A board of no width is not inverted: it exports.
    state->document.board.boardRect = BoardRect{100, 1, 100, 300};
    exportTo(ArtworkFormat::Svg, "narrow.svg");
}

}  // namespace
}  // namespace veltrona

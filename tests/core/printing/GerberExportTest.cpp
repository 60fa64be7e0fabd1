// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "core/printing/GerberTestSupport.h"
#include "core/support/TempFiles.h"
#include "platform/BinaryFile.h"
#include "printing/DrillExport.h"
#include "printing/GerberExport.h"
#include "printing/PlacedPads.h"

// The exported files read back: the copper and silkscreen rendered by gerbv and compared with
// the program's own print picture at 1000 dpi, the drill file parsed.

namespace veltrona {
namespace {

using namespace veltrona::testing;

// Pixels per board unit, used both to build the print picture and to turn board positions into
// pixels. renderWithGerbv has the matching 1000 dpi written out as numbers, so the two must change
// together.
constexpr double kScale = 10;  // 1000 dpi / 100 board units per inch

// Writes the library into a temporary folder, reads it back, fills the board, then exports into
// that same folder. `paths` follows the order of GerberFileNames: copper, silkscreen, outline,
// drill; the tests pick files by that index.
struct ExportFixture {
    QTemporaryDir dir;
    std::unique_ptr<EditorState> state = std::make_unique<EditorState>();
    GerberFiles files;
    QStringList paths;

    ExportFixture() {
        state->setDefaults();
        writeShippedLibrary(dir.path());
        ReadComponentLibrary(state->components.library, dir.filePath(QStringLiteral("board.lib")));
        fillEveryKindBoard(state->document.board);
        // Only the component width is set, so the copper side keeps its default, which the
        // attribute test expects to be the bottom.
        GerberOptions options;
        options.componentWidth = state->settings.display.componentWidth;
        files = BuildGerberFiles(state->document.board, state->components.library, options);
        paths = WriteGerberFiles(files, dir.path(), QStringLiteral("every.trx"));
    }
};

// `errors` holds all that gerbv wrote to standard error, so an empty string means no warnings
// either. A missing gerbv also fills it, which makes the tests fail rather than skip.
struct GerbvRun {
    QImage image;
    QString errors;
};

/// gerbv's 1000 dpi rendering of one file, aligned with the print picture: its lower-left
/// corner lies 2 board units left of the outline and (picture height - 2 units) above the
/// outline's bottom, the picture's own margins.
GerbvRun renderWithGerbv(const QString& file, QSize size, const QString& folder,
                         const BoardRect& rect) {
    GerbvRun run;
    const QString gerbv = QStandardPaths::findExecutable(QStringLiteral("gerbv"));
    if (gerbv.isEmpty()) {
        run.errors = QStringLiteral("gerbv is not installed (scripts/install-deps --tests)");
        return run;
    }
    // Picture row H lies at board y = y1 - 2 + H / s; gerbv's y grows up from the outline's bottom.
    const double originY = (rect.y2 - rect.y1 + 2 - size.height() / kScale) / 100.0;
    const QString png = folder + QStringLiteral("/render.png");
    QProcess process;
    // The window is the wanted size divided by 1000 dpi, so 2496 pixels become 2.496 inches and
    // the image can be compared pixel for pixel. The x origin of -0.02 inch is the 2-unit margin.
    // For an outline 179 units high and an image of 1796 pixels, the y origin is (179 + 2 - 179.6)
    // / 100 = 0.014 inch.
    process.start(gerbv, {QStringLiteral("--export=png"), QStringLiteral("--dpi=1000"),
                          QStringLiteral("--border=0"),
                          QStringLiteral("--origin=%1x%2").arg(-0.02, 0, 'f', 4).arg(originY, 0, 'f', 4),
                          QStringLiteral("--window_inch=%1x%2")
                              .arg(size.width() / 1000.0, 0, 'f', 3)
                              .arg(size.height() / 1000.0, 0, 'f', 3),
                          QStringLiteral("--background=#FFFFFF"), QStringLiteral("--foreground=#000000FF"),
                          QStringLiteral("--output=") + png, file});
    process.waitForFinished(120000);
    run.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // A picture that cannot be loaded gives a null image, and converting it leaves it null, so
    // callers check the size or isNull().
    run.image = QImage(png).convertToFormat(QImage::Format_RGB32);
    return run;
}

using Mask = std::vector<uint8_t>;

// One byte per pixel, row by row, at index y * width + x. Greys on smoothed edges count as copper
// from the darker half on; the tolerance in near() absorbs the resulting shifts.
Mask darkPixels(const QImage& image) {
    Mask m(size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) m[size_t(y) * image.width() + x] = qGray(image.pixel(x, y)) < 128;
    }
    return m;
}

/// Whether a pixel of `m` lies within 2.5 pixel-centre distances of (x, y): within 2 pixels
/// of the edge of that copper.
bool near(const Mask& m, int w, int h, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // The squared limit 6 stands for 2.5 * 2.5 = 6.25: an offset of (2, 1) gives 5 and is
            // kept, while the corners (2, 2) give 8 and are dropped.
            if (dx * dx + dy * dy > 6) continue;
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < w && v < h && m[size_t(v) * w + u]) return true;
        }
    }
    return false;
}

/// The print picture of the board at 1000 dpi with the corner marks taken out (the black
/// pixels of the same outline printed empty).
Mask printedPixels(EditorState& state, WhatToPrint what, QSize& size) {
    const QImage picture = buildPicture(state, what, kScale);
    // The board is copied before it is cleared and put back after the second picture, because
    // callers go on to read the pads, vias and outline from the same state.
    BoardModel board = state.document.board;
    ClearBoard(state.document.board);
    const QImage marks = buildPicture(state, what, kScale);
    state.document.board = board;
    size = picture.size();
    Mask m = darkPixels(picture);
    const Mask corner = darkPixels(marks);
    // Both masks share one index, which relies on the emptied board giving a picture of the same
    // size.
    for (size_t i = 0; i < m.size(); ++i) m[i] = m[i] && !corner[i];
    return m;
}

TEST(GerberExport, CopperRenderedByGerbvMatchesThePrintPictureOutsideTheHoles) {
    ExportFixture f;
    QSize size;
    const Mask printed = printedPixels(*f.state, WhatToPrint::BoardOnly, size);
    const GerbvRun run = renderWithGerbv(f.paths[0], size, f.dir.path(), f.state->document.board.boardRect);
    ASSERT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    ASSERT_EQ(run.image.size(), size);
    const Mask rendered = darkPixels(run.image);
    const int w = size.width(), h = size.height();

    // Outside the drill holes: the print's white centres, 2 pixels wider.
    Mask compared(printed.size(), 1);
    // Takes a disc out of the comparison. Board positions become pixels by adding the 2-unit
    // margin and scaling, so an item on the outline's left edge has its centre at pixel 20. Pads
    // pass a radius of 10 pixels, a via with hole radius 3 passes 30, and 2 pixels are added to
    // each.
    const auto cutHole = [&](int32_t bx, int32_t by, int32_t radiusPixels) {
        const double cx = kScale * (bx - f.state->document.board.boardRect.x1 + 2);
        const double cy = kScale * (by - f.state->document.board.boardRect.y1 + 2);
        const double r = radiusPixels + 2;
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y) {
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                // The 0.5 measures from the pixel's centre, since cx and cy lie on the grid of
                // pixel corners.
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) compared[size_t(y) * w + x] = 0;
            }
        }
    };
    const BoardModel& b = f.state->document.board;
    for (int i = 1; i <= b.padCount; ++i) cutHole(b.pads[i].x, b.pads[i].y, int(kScale));
    for (int i = 1; i <= b.viaCount; ++i) cutHole(b.vias[i].x, b.vias[i].y, int(kScale * b.vias[i].holeRadius));
    for (const PlacedPad& p : PlacedComponentPads(b, f.state->components.library)) cutHole(p.x, p.y, int(kScale));

    int64_t printedCount = 0, renderedCount = 0, both = 0;
    // These count pixels with no counterpart nearby in the other picture. They catch a small
    // missing or extra feature that would be lost in the one per cent the overlap ratios allow.
    int farFromRendered = 0, farFromPrinted = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            if (!compared[i]) continue;
            printedCount += printed[i];
            renderedCount += rendered[i];
            both += printed[i] && rendered[i];
            if (printed[i] && !rendered[i] && !near(rendered, w, h, x, y)) ++farFromRendered;
            if (rendered[i] && !printed[i] && !near(printed, w, h, x, y)) ++farFromPrinted;
        }
    }
    // Guards the ratios below against an almost empty picture, which would prove nothing.
    ASSERT_GT(printedCount, 100000);
    // The same overlap is divided by each count in turn: the first ratio drops when copper is
    // missing from the rendering, the second when the rendering has too much.
    EXPECT_GE(double(both) / double(printedCount), 0.99);
    EXPECT_GE(double(both) / double(renderedCount), 0.99);
    EXPECT_EQ(farFromRendered, 0);
    EXPECT_EQ(farFromPrinted, 0);
}

// The check runs one way only: each printed pixel needs rendered ink nearby, but additional ink in
// the rendering does not fail the test.
TEST(GerberExport, SilkscreenRenderedByGerbvCoversEveryPrintedOutlinePixel) {
    ExportFixture f;
    QSize size;
    const Mask printed = printedPixels(*f.state, WhatToPrint::ComponentsOnly, size);
    const GerbvRun run = renderWithGerbv(f.paths[1], size, f.dir.path(), f.state->document.board.boardRect);
    ASSERT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    ASSERT_EQ(run.image.size(), size);
    const Mask rendered = darkPixels(run.image);
    const int w = size.width(), h = size.height();
    int64_t outlinePixels = 0;
    int uncovered = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!printed[size_t(y) * w + x]) continue;
            ++outlinePixels;
            if (!near(rendered, w, h, x, y)) ++uncovered;
        }
    }
    EXPECT_GT(outlinePixels, 2000);
    EXPECT_EQ(uncovered, 0);
}

TEST(GerberExport, GerbvReadsTheOutlineAndDrillFilesWithoutWarnings) {
    ExportFixture f;
    for (const QString& file : {f.paths[2], f.paths[3]}) {
        const GerbvRun run = renderWithGerbv(file, QSize(2496, 1796), f.dir.path(), f.state->document.board.boardRect);
        EXPECT_TRUE(run.errors.isEmpty()) << file.toStdString() << ": " << run.errors.toStdString();
        EXPECT_FALSE(run.image.isNull());
    }
}

struct ReadHole {
    double x, y, diameter;
};

/// The holes of an Excellon file as the test reads it: the tool table, then tool selections
/// and X...Y... coordinates in millimetres.
std::vector<ReadHole> readDrillFile(const QByteArray& text) {
    std::map<int, double> tools;
    std::vector<ReadHole> holes;
    // A line holding only "%" ends the header. Tool definitions count before it, selections and
    // coordinates after it; lines that match no pattern are passed over.
    bool header = true;
    // Stays negative until a tool is selected, so a hole listed too early gets a diameter that
    // matches no expected one.
    double current = -1;
    const QRegularExpression tool(QStringLiteral("^T(\\d+)C([0-9.]+)$"));
    const QRegularExpression select(QStringLiteral("^T(\\d+)$"));
    const QRegularExpression hole(QStringLiteral("^X(-?[0-9.]+)Y(-?[0-9.]+)$"));
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line == QLatin1String("%")) header = false;
        if (auto m = tool.match(line); header && m.hasMatch()) tools[m.captured(1).toInt()] = m.captured(2).toDouble();
        // at() throws for a tool the header did not define, which fails the test instead of
        // inventing a diameter.
        if (auto m = select.match(line); !header && m.hasMatch()) current = tools.at(m.captured(1).toInt());
        if (auto m = hole.match(line); !header && m.hasMatch()) {
            holes.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), current});
        }
    }
    return holes;
}

TEST(GerberExport, DrillFileHasOneHoleOfTheRightSizeAtEveryPadAndVia) {
    ExportFixture f;
    const BoardModel& b = f.state->document.board;
    const double left = b.boardRect.x1, bottom = b.boardRect.y2;
    std::vector<ReadHole> expected;
    // Moves the origin to the outline's lower-left corner and turns y upwards, at 0.254 mm per
    // unit: a pad 10 units right of the left edge is expected at x = 2.54 mm.
    const auto at = [&](double x, double y, double d) {
        expected.push_back({(x - left) * 0.254, (bottom - y) * 0.254, d});
    };
    // A pad of radius 2 has 1.016 mm of copper: its hole is 0.716 mm, not 0.8.
    for (int i = 1; i <= b.padCount; ++i) at(b.pads[i].x, b.pads[i].y, b.pads[i].radius == 2 ? 0.716 : 0.8);
    for (const PlacedPad& p : PlacedComponentPads(b, f.state->components.library)) at(p.x, p.y, 0.8);
    // Each via is expected to be drilled, so the board must hold none with hole radius 0, which
    // the drill plan leaves out. A hole radius of 2 gives 1.016 mm.
    for (int i = 1; i <= b.viaCount; ++i) at(b.vias[i].x, b.vias[i].y, 2 * b.vias[i].holeRadius * 0.254);
    // 8 + 8 + 2 + 2 + 2 component pads.
    ASSERT_EQ(expected.size(), size_t(b.padCount + 22 + b.viaCount));

    const std::vector<ReadHole> read = readDrillFile(f.files.drill);
    EXPECT_EQ(read.size(), expected.size());
    for (const ReadHole& e : expected) {
        int found = 0;
        for (const ReadHole& r : read) {
            // The 0.001 mm tolerance is far below one board unit, so neighbouring holes cannot be
            // confused. Exactly one match is required, which also catches a position drilled
            // twice.
            if (std::abs(r.x - e.x) <= 0.001 && std::abs(r.y - e.y) <= 0.001) {
                ++found;
                EXPECT_NEAR(r.diameter, e.diameter, 0.0005) << "hole at " << e.x << ", " << e.y;
            }
        }
        EXPECT_EQ(found, 1) << "hole at " << e.x << ", " << e.y;
    }
    EXPECT_EQ(f.files.reducedHoles, 1);
    EXPECT_EQ(f.files.holeCount, int(expected.size()));
}

TEST(GerberExport, FilesCarryTheirAttributesAndTheCopperSideChangesOnlyThem) {
    ExportFixture f;
    EXPECT_TRUE(f.files.copper.contains("TF.FileFunction,Copper,L1,Bot*"));
    EXPECT_TRUE(f.files.silkscreen.contains("TF.FileFunction,Legend,Top*"));
    EXPECT_TRUE(f.files.outline.contains("TF.FileFunction,Profile,NP*"));
    for (const QByteArray* file : {&f.files.copper, &f.files.silkscreen, &f.files.outline}) {
        EXPECT_TRUE(file->contains("TF.GenerationSoftware,Veltrona,Veltrona,"));
        EXPECT_TRUE(file->contains("TF.FilePolarity,Positive*"));
        EXPECT_TRUE(file->contains("TF.SameCoordinates*"));
        EXPECT_TRUE(file->contains("%FSLAX46Y46*%\n%MOMM*%"));
        EXPECT_TRUE(file->endsWith("M02*\n"));
    }
    // The outline's lower-left corner is the origin; 249 x 179 units are 63.246 x 45.466 mm.
    EXPECT_TRUE(f.files.outline.contains("X0Y0D02*\nX63246000Y0D01*\nX63246000Y45466000D01*"));

    GerberOptions top;
    top.copperSide = CopperSide::Top;
    // Must equal the fixture's width, or the silkscreens would differ by more than the side
    // attribute.
    top.componentWidth = f.state->settings.display.componentWidth;
    const GerberFiles other = BuildGerberFiles(f.state->document.board, f.state->components.library, top);
    QByteArray copper = other.copper;
    // With the side's name swapped back, the bytes must be identical: choosing the top neither
    // mirrors nor moves the copper. Anything that varies between two builds, such as a time stamp,
    // would break this too.
    copper.replace("Copper,L1,Top", "Copper,L1,Bot");
    EXPECT_EQ(copper, f.files.copper);
    QByteArray silkscreen = other.silkscreen;
    silkscreen.replace("Legend,Bot", "Legend,Top");
    EXPECT_EQ(silkscreen, f.files.silkscreen);
    EXPECT_EQ(other.drill, f.files.drill);
}

TEST(GerberExport, AFailedWriteLeavesNoFileUnderAFinalName) {
    const struct {
        FileOp op;
        int nth;
        int errnoValue;
        const char* message;
    } cases[] = {
        {FileOp::CreateTemporary, 3, EACCES, "File access denied"},
        {FileOp::Write, 2, ENOSPC, "Disk full"},
        {FileOp::Sync, 1, ENOSPC, "Disk full"},
    };
    // Built before any fault is installed, so its own file writes are not affected.
    ExportFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QTemporaryDir target;
        FailNthFileOp faults(c.op, c.nth, c.errnoValue);
        std::string message = "<no error>";
        {
            // The faults end with this block, before the folder is listed and cleaned up.
            ScopedFileFaults scope(faults);
            try {
                WriteGerberFiles(f.files, target.path(), QStringLiteral("every.trx"));
            } catch (const IoError& error) {
                message = error.what();
            }
        }
        // Without this, a fault that was never reached could go unnoticed.
        EXPECT_TRUE(faults.fired());
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(entries(target.path()).isEmpty()) << entries(target.path()).join(' ').toStdString();
    }
}

TEST(GerberExport, NamesTheFilesAfterTheBoardAndRefusesAMissingFolder) {
    // The folder and the extension are dropped, the extension in capitals too, while spaces in the
    // name stay.
    EXPECT_EQ(GerberFileNames(QStringLiteral("/x/My board.TRX")),
              (QStringList{"My board-copper.gbr", "My board-silkscreen.gbr", "My board-outline.gbr",
                           "My board.drl"}));
    EXPECT_EQ(GerberFileNames(QStringLiteral("NONAME.TRX")).front(), QStringLiteral("NONAME-copper.gbr"));
    const std::string message = ioErrorOf([] {
        WriteGerberFiles(GerberFiles{}, QStringLiteral("/nonexistent/folder"), QStringLiteral("a.trx"));
    });
    EXPECT_EQ(message, "File not found");
}

}  // namespace
}  // namespace veltrona

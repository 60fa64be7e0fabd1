// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/ArtworkExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "components/ComponentState.h"
#include "components/ShapeDrawing.h"
#include "geometry/BoardWalk.h"
#include "geometry/PrintGeometry.h"
#include "model/Int16.h"
#include "platform/BinaryFile.h"
#include "platform/FontFamily.h"
#include "printing/BoardPicture.h"
#include "printing/FillAreas.h"

namespace veltrona {

namespace {

constexpr double kMillimetresPerUnit = 0.254;
/// Device units per board unit of the PDF writer (1200 dots per inch).
constexpr int kPdfResolution = 1200;
/// The SVG's pixel: 0.01 mm, so its width and height in millimetres are exact to 0.01 mm.
constexpr int kSvgResolution = 2540;

QColor colorOf(Color c, bool negative) {
    const QRgb rgb = ResolveColor(c);
    return QColor::fromRgb(negative ? (0xFF000000u | ~rgb) : rgb);
}

/// The unit-coordinate mapping of a board point: (x - x1 + 2, y - y1 + 2), the difference
/// wrapped at 16 bits as the print picture maps it.
struct UnitMapping {
    const BoardRect& rect;
    double x(int16_t v) const noexcept { return Wrap16(int32_t{v} - rect.x1 + kBoardMargin); }
    double y(int16_t v) const noexcept { return Wrap16(int32_t{v} - rect.y1 + kBoardMargin); }
};

/// The fills, found on the raster at scale s (FindFillAreas), as paths in picture pixels: the
/// board's fills and the components' fill points.
struct FillRegions {
    QPainterPath boardFills;
    QPainterPath componentFills;
};

std::optional<FillRegions> findFills(const ArtworkSource& source, WhatToPrint what, double s,
                                     QString& error) {
    const FillAreasResult found =
        FindFillAreas(source.board, source.components, source.componentWidth, s, what);
    if (!found.areas) {
        error = found.error;
        return std::nullopt;
    }
    FillRegions regions;
    try {
        regions.boardFills = RunRectanglesPath(found.areas->boardFills);
        regions.componentFills = RunRectanglesPath(found.areas->componentFills);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Not enough memory for the outlines of the fill areas");
        return std::nullopt;
    }
    return regions;
}

/// Whether the outline's corners are stored the wrong way round (x1 > x2 or y1 > y2).
bool invertedOutline(const BoardRect& rect) noexcept {
    return rect.x1 > rect.x2 || rect.y1 > rect.y2;
}

/// Draws the board with vector primitives in board units (one unit per painter unit, the
/// outline's top-left corner at (2, 2)), in the print palette, in the order of the print
/// picture: texts, tracks, pads, vias, fills, components, corner marks. `dotScale` is the
/// raster's dots per unit that fixes what the picture measures in dots (the fills' region,
/// the corner marks' length, the one- and two-dot outlines).
class VectorArtwork final : public BoardWriter {
public:
    VectorArtwork(QPainter& painter, const ArtworkSource& source, WhatToPrint what,
                  bool negative, double dotScale)
        : p_(painter),
          source_(source),
          what_(what),
          negative_(negative),
          dot_(1.0 / dotScale),
          palette_(PrintPaletteFor(what)),
          map_{source.board.boardRect} {}

    void draw(const FillRegions& fills) {
        const BoardModel& board = source_.board;
        if (negative_) {
            const BoardRect& r = board.boardRect;
            p_.fillRect(QRectF(0, 0, double(int32_t{r.x2} - r.x1) + 2 * kBoardMargin,
                               double(int32_t{r.y2} - r.y1) + 2 * kBoardMargin),
                        colorOf(kWhite, true));
        }
        fills_ = &fills;
        ComponentShapes shapes(source_.components.library);
        VisitBoard(board, shapes, *this);
        fills_ = nullptr;
    }

    bool visits(ObjectKind kind) const override {
        return kind == ObjectKind::Component || what_ == WhatToPrint::BoardOnly ||
               what_ == WhatToPrint::Both;
    }
    /// The board's fills are one region, found on the raster, drawn where the fills come.
    void beginKind(ObjectKind kind) override {
        if (kind == ObjectKind::Fill) region(fills_->boardFills, palette_.fill);
    }
    void text(int, const BoardText& t) override;
    void track(int, const TrackSegment& t) override;
    void pad(int, const BoardPad& pad) override {
        disc(map_.x(pad.x), map_.y(pad.y), pad.radius, palette_.pad);
        disc(map_.x(pad.x), map_.y(pad.y), 1, kWhite);
    }
    void via(int, const BoardVia& v) override;
    void component(int, const BoardComponent& c, const CompShape& shape) override;
    /// The components' fill points' region over all the components, then the corner marks.
    void finish() override {
        region(fills_->componentFills, palette_.component);
        cornerMarks();
    }

private:
    void disc(double x, double y, double r, Color c) {
        if (r <= 0) return;
        p_.setPen(Qt::NoPen);
        p_.setBrush(colorOf(c, negative_));
        p_.drawEllipse(QPointF(x, y), r, r);
    }

    QPen pen(Color c, double width, Qt::PenCapStyle cap) const {
        QPen pen(colorOf(c, negative_));
        pen.setWidthF(width);
        pen.setCapStyle(cap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

    void textAt(const BoardText& t) {
        const QString s = t.text.toQString();
        const double em = t.fontSize * 96.0 / 72.0;
        if (s.isEmpty() || em < 1) return;
        // Outlines come from a large rendering of the face, scaled down to the text's size.
        constexpr int kDesign = 1000;
        QFont font;
        // The family the print picture takes for the stored name (cut to 14 characters).
        const QString family = t.fontName.toQString();
        if (!family.trimmed().isEmpty()) font.setFamily(InstalledFontFamily(family));
        font.setPixelSize(kDesign);
        font.setBold((t.fontStyle & 1) != 0);
        font.setItalic((t.fontStyle & 2) != 0);
        font.setUnderline((t.fontStyle & 4) != 0);
        font.setStrikeOut((t.fontStyle & 8) != 0);
        font.setKerning(false);
        QPainterPath path;
        path.addText(QPointF(0, QFontMetricsF(font).ascent()), font, s);
        QTransform toUnits;
        toUnits.translate(map_.x(t.x), map_.y(t.y));
        toUnits.scale(em / kDesign, em / kDesign);
        p_.setPen(Qt::NoPen);
        p_.setBrush(colorOf(palette_.text, negative_));
        p_.drawPath(toUnits.map(path));
    }

    void trackAt(const TrackSegment& t) {
        p_.setBrush(Qt::NoBrush);
        p_.setPen(pen(palette_.track, std::max<double>(t.width, dot_), Qt::RoundCap));
        const QPointF a(map_.x(t.x1), map_.y(t.y1)), b(map_.x(t.x2), map_.y(t.y2));
        if (a == b) {
            disc(a.x(), a.y(), std::max<double>(t.width, dot_) / 2, palette_.track);
        } else {
            p_.drawLine(a, b);
        }
    }

    void viaAt(const BoardVia& v) {
        const double x = map_.x(v.x), y = map_.y(v.y);
        disc(x, y, v.radius, palette_.via);
        // The hole is outlined one dot wide in the via colour, as in the picture.
        disc(x, y, v.holeRadius - dot_, kWhite);
    }

    void region(const QPainterPath& pixels, Color c) {
        if (pixels.isEmpty()) return;
        QTransform toUnits;
        toUnits.scale(dot_, dot_);
        p_.setPen(Qt::NoPen);
        p_.setBrush(colorOf(c, negative_));
        p_.drawPath(toUnits.map(pixels));
    }

    /// Draws the walk's primitives of one component in board units, anchored at the
    /// component's mapped position: pads always, outlines unless only the board is printed.
    class ComponentSink final : public ShapeSink {
    public:
        ComponentSink(VectorArtwork& artwork, QPointF anchor)
            : a_(artwork), anchor_(anchor), width_(artwork.source_.componentWidth * artwork.dot_) {}

        void pad(QPoint c, int32_t r) override {
            const QPointF centre = at(c);
            a_.disc(centre.x(), centre.y(), r, a_.palette_.pad);
            a_.disc(centre.x(), centre.y(), 1, kWhite);
        }
        void rectangle(QPoint a, QPoint b) override {
            const QRectF r = box(a, b);
            if (r.width() >= 0 && r.height() >= 0) outline().drawRect(r);
        }
        void ellipse(QPoint a, QPoint b) override {
            const QRectF r = box(a, b);
            if (r.width() >= 0 && r.height() >= 0) outline().drawEllipse(r);
        }
        /// Counter-clockwise on the page from the ray through `start` to the ray through `end`
        /// (the walk has already exchanged them for a mirror image).
        void arc(QPoint a, QPoint b, QPoint start, QPoint end) override {
            const QRectF r = box(a, b);
            if (r.width() < 0 || r.height() < 0) return;
            const QPointF c = r.center();
            const auto angle = [&](QPointF q) {
                const double v = std::atan2(-(q.y() - c.y()), q.x() - c.x()) * 180.0 / M_PI;
                return v < 0 ? v + 360.0 : v;
            };
            const double from = angle(at(start));
            double sweep = angle(at(end)) - from;
            if (sweep <= 0) sweep += 360.0;
            QPainterPath path;
            path.arcMoveTo(r, from);
            path.arcTo(r, from, sweep);
            outline().drawPath(path);
        }
        void line(QPoint a, QPoint b) override {
            // One-dot lines join pixel centres; two-dot lines the points themselves.
            const double half = a_.source_.componentWidth % 2 == 1 ? a_.dot_ / 2 : 0;
            const QPointF shift(half, half);
            outline().drawLine(at(a) + shift, at(b) + shift);
        }
        /// The fill points' areas come from the raster (FillRegions).
        void fillPoint(QPoint) override {}

    private:
        QPointF at(QPoint d) const { return anchor_ + QPointF(d); }
        /// A box covers its pixels less the right and bottom edge; the outline lies inside.
        QRectF box(QPoint a, QPoint b) const {
            const QRectF r = QRectF(at(a), at(b)).normalized();
            return r.adjusted(width_ / 2, width_ / 2, -width_ / 2, -width_ / 2);
        }
        QPainter& outline() {
            a_.p_.setBrush(Qt::NoBrush);
            a_.p_.setPen(a_.pen(a_.palette_.component, width_, Qt::FlatCap));
            return a_.p_;
        }

        VectorArtwork& a_;
        QPointF anchor_;
        double width_;
    };

    void componentAt(const BoardComponent& c, const CompShape& shape) {
        // At one dot per unit the walk's points are the offsets in units.
        const ShapeTransform t =
            ShapeTransform::forPrinter(c.orientation(), 1.0, 0, 0);
        ComponentSink sink(*this, QPointF(map_.x(c.x), map_.y(c.y)));
        WalkShape(shape, t, sink, what_ == WhatToPrint::BoardOnly);
    }

    void cornerMarks() {
        const BoardRect& rect = source_.board.boardRect;
        const double l = kBoardMargin, t = kBoardMargin;
        const double r = double(int32_t{rect.x2} - rect.x1) + kBoardMargin;
        const double b = double(int32_t{rect.y2} - rect.y1) + kBoardMargin;
        p_.setBrush(Qt::NoBrush);
        p_.setPen(pen(kBlack, kCornerMarkWidth, Qt::RoundCap));
        for (const auto& arm : CornerMarkStrokes<double>(l, t, r, b, kCornerMarkLength * dot_)) {
            p_.drawLine(QLineF(arm.x1, arm.y1, arm.x2, arm.y2));
        }
    }

    QPainter& p_;
    const ArtworkSource& source_;
    WhatToPrint what_;
    bool negative_;
    double dot_;  ///< One raster dot in units.
    PrintPalette palette_;
    UnitMapping map_;
    const FillRegions* fills_ = nullptr;  ///< Set while draw() walks the board.
};

void VectorArtwork::text(int, const BoardText& t) { textAt(t); }
void VectorArtwork::track(int, const TrackSegment& t) { trackAt(t); }
void VectorArtwork::via(int, const BoardVia& v) { viaAt(v); }
void VectorArtwork::component(int, const BoardComponent& c, const CompShape& shape) {
    componentAt(c, shape);
}

/// The artwork's extent in units: the outline with the 2-unit margin on every side.
QSizeF artworkUnits(const BoardRect& rect) noexcept {
    return QSizeF(double(int32_t{rect.x2} - rect.x1) + 2 * kBoardMargin,
                  double(int32_t{rect.y2} - rect.y1) + 2 * kBoardMargin);
}

/// The sheet for a page choice, portrait or, when only that fits, landscape; nothing when the
/// artwork fits neither way.
std::optional<QSizeF> sheetMillimetres(ArtworkPage page, QSizeF artwork) {
    const QSizeF portrait = QPageSize(page == ArtworkPage::A4 ? QPageSize::A4 : QPageSize::Letter)
                                .size(QPageSize::Millimeter);
    if (artwork.width() <= portrait.width() && artwork.height() <= portrait.height()) {
        return portrait;
    }
    const QSizeF landscape = portrait.transposed();
    if (artwork.width() <= landscape.width() && artwork.height() <= landscape.height()) {
        return landscape;
    }
    return std::nullopt;
}

/// Points the painter, whose device has `devicePerMm` units per millimetre, at the artwork:
/// units scaled to true size times the calibration, centred on the sheet, mirrored when asked.
void placeArtwork(QPainter& painter, double devicePerMm, QSizeF sheetMm, QSizeF artworkMm,
                  const BoardRect& rect, const ArtworkOptions& options) {
    painter.translate((sheetMm.width() - artworkMm.width()) / 2 * devicePerMm,
                      (sheetMm.height() - artworkMm.height()) / 2 * devicePerMm);
    painter.scale(devicePerMm * kMillimetresPerUnit * options.scaleX / 100.0,
                  devicePerMm * kMillimetresPerUnit * options.scaleY / 100.0);
    if (options.mirror) {
        painter.translate(artworkUnits(rect).width(), 0);
        painter.scale(-1, 1);
    }
}

/// Qt writes a PDF page in whole points. Sets the page's box to the exact size instead,
/// keeping its top-left corner (where the artwork is placed): the box becomes
/// [0, H - h, w, H] for a page of w x h points that Qt wrote as W x H, W >= w, H >= h.
/// Qt writes the box's numbers with six decimals and H is whole, so the exact box (four
/// decimals), padded with spaces, takes the same bytes and the cross-reference offsets stay
/// right. False when the box is not
/// where it is expected (the PDF is then left as it is).
bool setExactPdfPageBox(QByteArray& pdf, QSizeF points) {
    static const QByteArray kKey = QByteArrayLiteral("/MediaBox [");
    const qsizetype open = pdf.indexOf(kKey);
    if (open < 0 || pdf.indexOf(kKey, open + 1) >= 0) return false;
    const qsizetype start = open + kKey.size();
    const qsizetype close = pdf.indexOf(']', start);
    if (close < 0) return false;
    const QList<QByteArray> numbers = pdf.mid(start, close - start).simplified().split(' ');
    if (numbers.size() != 4) return false;
    bool ok = true;
    double box[4];
    for (int i = 0; i < 4 && ok; ++i) box[i] = numbers[i].toDouble(&ok);
    if (!ok || box[0] != 0 || box[1] != 0 || points.width() > box[2] ||
        points.height() > box[3]) {
        return false;
    }
    const QByteArray exact = QByteArray("0 ") +
                             QByteArray::number(box[3] - points.height(), 'f', 4) + ' ' +
                             QByteArray::number(points.width(), 'f', 4) + ' ' +
                             QByteArray::number(box[3], 'g', 12);
    if (exact.size() > close - start) return false;
    pdf.replace(start, close - start, exact.leftJustified(close - start, ' '));
    return true;
}

/// Writes the bytes to the target through a temporary renamed over it.
QString writeFile(const QString& path, const QByteArray& bytes) {
    try {
        BinaryWriter writer(path);
        writer.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        writer.commit();
    } catch (const IoError& error) {
        return error.boxText();
    }
    return {};
}

ArtworkExportResult failed(QString message, bool writing = false) {
    ArtworkExportResult result;
    result.error = std::move(message);
    result.writeFailed = writing;
    return result;
}

/// The summary's words for the options: ", true size" or the calibration, then the page and
/// the rest.
QString optionsText(const ArtworkRequest& request, const QString& page) {
    const ArtworkOptions& o = request.options;
    QString text = o.scaled() ? QStringLiteral(", %1 % x %2 % of true size")
                                    .arg(o.scaleX, 0, 'f', 2)
                                    .arg(o.scaleY, 0, 'f', 2)
                              : QStringLiteral(", true size");
    text += page;
    if (o.mirror) text += QStringLiteral(", mirrored");
    if (o.negative) text += QStringLiteral(", negative");
    return text;
}

ArtworkExportResult exportVector(const ArtworkSource& source, const ArtworkRequest& request) {
    const BoardRect& rect = source.board.boardRect;
    const QSizeF artworkMm = ArtworkSizeMillimetres(rect, request.options);
    QSizeF sheetMm = artworkMm;
    if (request.page != ArtworkPage::Board) {
        const std::optional<QSizeF> sheet = sheetMillimetres(request.page, artworkMm);
        if (!sheet) {
            return failed(QStringLiteral("The board (%1 x %2 mm) does not fit on %3 page.")
                              .arg(artworkMm.width(), 0, 'f', 1)
                              .arg(artworkMm.height(), 0, 'f', 1)
                              .arg(request.page == ArtworkPage::A4 ? QStringLiteral("an A4")
                                                                   : QStringLiteral("a Letter")));
        }
        sheetMm = *sheet;
    }
    QString error;
    const std::optional<FillRegions> fills =
        findFills(source, request.what, request.dpi / 100.0, error);
    if (!fills) return failed(error);

    const bool pdf = request.format == ArtworkFormat::Pdf;
    QByteArray bytes;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (pdf) {
            QPdfWriter writer(&buffer);
            writer.setTitle(QStringLiteral("Veltrona"));
            writer.setCreator(QStringLiteral("Veltrona"));
            writer.setResolution(kPdfResolution);
            // Qt's PDF pages are whole points: the page is written rounded up to the next point,
            // the artwork placed from its top-left corner, and the page's box then cut to the
            // exact size.
            const QSizeF exactPoints(sheetMm.width() / 25.4 * 72, sheetMm.height() / 25.4 * 72);
            const QSize points(static_cast<int>(std::ceil(exactPoints.width() - 1e-6)),
                               static_cast<int>(std::ceil(exactPoints.height() - 1e-6)));
            writer.setPageSize(QPageSize(points, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            QPainter painter;
            if (!painter.begin(&writer))
                return failed(QStringLiteral("The PDF could not be started."));
            placeArtwork(painter, kPdfResolution / 25.4, sheetMm, artworkMm, rect, request.options);
            VectorArtwork(painter, source, request.what, request.options.negative,
                          request.dpi / 100.0)
                .draw(*fills);
            painter.end();
            buffer.close();
            if (!setExactPdfPageBox(bytes, exactPoints)) {
                return failed(QStringLiteral("The PDF's page could not be sized."));
            }
        } else {
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setTitle(QStringLiteral("Veltrona"));
            generator.setResolution(kSvgResolution);
            const QSize pixels(static_cast<int>(std::lround(sheetMm.width() * 100)),
                               static_cast<int>(std::lround(sheetMm.height() * 100)));
            generator.setSize(pixels);
            generator.setViewBox(QRect(QPoint(0, 0), pixels));
            QPainter painter;
            if (!painter.begin(&generator))
                return failed(QStringLiteral("The SVG could not be started."));
            placeArtwork(painter, 100.0, sheetMm, artworkMm, rect, request.options);
            VectorArtwork(painter, source, request.what, request.options.negative,
                          request.dpi / 100.0)
                .draw(*fills);
            painter.end();
        }
        buffer.close();
    } catch (const std::bad_alloc&) {
        return failed(QStringLiteral("Not enough memory for the %1 of the board")
                          .arg(pdf ? QStringLiteral("PDF") : QStringLiteral("SVG")));
    }
    if (QString problem = writeFile(request.path, bytes); !problem.isEmpty()) {
        return failed(std::move(problem), true);
    }
    ArtworkExportResult done;
    done.summary = QStringLiteral("Wrote %1: %2 x %3 mm%4.")
                       .arg(QFileInfo(request.path).fileName())
                       .arg(sheetMm.width(), 0, 'f', 2)
                       .arg(sheetMm.height(), 0, 'f', 2)
                       .arg(optionsText(request, request.page == ArtworkPage::Board
                                                     ? QString()
                                                     : QStringLiteral(", the board centred")));
    return done;
}

QString checkRequest(const ArtworkRequest& request) {
    if (request.dpi < kMinExportDpi || request.dpi > kMaxExportDpi) {
        return QStringLiteral("The resolution must be %1 to %2 dots per inch, not %3.")
            .arg(kMinExportDpi)
            .arg(kMaxExportDpi)
            .arg(request.dpi);
    }
    for (const double percent : {request.options.scaleX, request.options.scaleY}) {
        if (!(percent >= kMinCalibrationPercent && percent <= kMaxCalibrationPercent)) {
            return QStringLiteral("The scale must be %1 to %2 per cent, not %3.")
                .arg(kMinCalibrationPercent)
                .arg(kMaxCalibrationPercent)
                .arg(percent);
        }
    }
    if (request.format == ArtworkFormat::Png && request.page != ArtworkPage::Board) {
        return QStringLiteral("A page size applies to PDF and SVG only.");
    }
    if (request.path.isEmpty()) return QStringLiteral("No file name was given.");
    return {};
}

}  // namespace

QSizeF ArtworkSizeMillimetres(const BoardRect& rect, const ArtworkOptions& options) noexcept {
    const QSizeF units = artworkUnits(rect);
    return QSizeF(units.width() * kMillimetresPerUnit * options.scaleX / 100.0,
                  units.height() * kMillimetresPerUnit * options.scaleY / 100.0);
}

ArtworkPicture BuildArtworkPicture(const ArtworkSource& source, const ArtworkRequest& request) {
    ArtworkPicture result;
    if (invertedOutline(source.board.boardRect)) {
        result.error = InvertedOutlineMessage();
        return result;
    }
    const double s = request.dpi / 100.0;
    const PictureSize size = BoardPictureSize(source.board.boardRect, s);
    const QSize finished = ScaledPictureSize(
        QSize(static_cast<int>(std::min<int64_t>(size.width, 1 << 30)),
              static_cast<int>(std::min<int64_t>(size.height, 1 << 30))),
        request.options);
    if (size.pixels() > kMaxBoardPicturePixels ||
        PictureSize{finished.width(), finished.height()}.pixels() > kMaxBoardPicturePixels) {
        result.error = PictureTooLargeMessage(size, false);
        return result;
    }
    std::optional<QImage> picture = CreateBoardPicture(size);
    if (!picture) {
        result.error = PictureMemoryMessage(size);
        return result;
    }
    try {
        BuildBoardPicture(source.board, source.components, source.componentWidth, *picture, s,
                          request.what);
    } catch (const std::bad_alloc&) {
        result.error = PictureMemoryMessage(size);
        return result;
    }
    // Mirroring and calibrating make new pictures; one that cannot be had comes back null.
    QImage image;
    try {
        image =
            ApplyArtworkOptions(std::move(*picture), source.board.boardRect, s, request.options);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull()) {
        result.error =
            QStringLiteral("Not enough memory for the finished picture of %1 x %2 pixels")
                .arg(finished.width())
                .arg(finished.height());
        return result;
    }
    const int dotsPerMetre = static_cast<int>(std::lround(request.dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    result.image = std::move(image);
    return result;
}

ArtworkExportResult ExportArtwork(const ArtworkSource& source, const ArtworkRequest& request) {
    if (QString problem = checkRequest(request); !problem.isEmpty())
        return failed(std::move(problem));
    if (invertedOutline(source.board.boardRect)) return failed(InvertedOutlineMessage());
    if (request.format != ArtworkFormat::Png) return exportVector(source, request);
    const ArtworkPicture picture = BuildArtworkPicture(source, request);
    if (!picture.image) return failed(picture.error);
    // The encoder writes into memory: short of an unknown format, a failure is a failed
    // allocation (the encoder's own, or the bytes' growing).
    const QString noMemory =
        QStringLiteral("Not enough memory for the PNG encoding of %1 x %2 pixels")
            .arg(picture.image->width())
            .arg(picture.image->height());
    QByteArray bytes;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(*picture.image)) {
            if (writer.error() == QImageWriter::UnsupportedFormatError) {
                return failed(
                    QStringLiteral("The PNG could not be made: %1.").arg(writer.errorString()));
            }
            return failed(noMemory);
        }
        buffer.close();
    } catch (const std::bad_alloc&) {
        return failed(noMemory);
    }
    if (QString problem = writeFile(request.path, bytes); !problem.isEmpty()) {
        return failed(std::move(problem), true);
    }
    ArtworkExportResult done;
    done.summary = QStringLiteral("Wrote %1: %2 x %3 pixels, %4 dots per inch%5.")
                       .arg(QFileInfo(request.path).fileName())
                       .arg(picture.image->width())
                       .arg(picture.image->height())
                       .arg(request.dpi)
                       .arg(optionsText(request, QString()));
    return done;
}

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/BoardPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "components/ShapeDrawing.h"
#include "geometry/BoardWalk.h"
#include "geometry/PrintGeometry.h"
#include "model/Int16.h"
#include "platform/Canvas.h"
#include "components/ComponentState.h"

namespace veltrona {

namespace {

// Turns a board into a black, grey and white raster picture for printing or export, and finishes
// that picture as artwork. BoardPictureSize gives the size at a scale, CreateBoardPicture
// allocates a white picture or refuses, and BuildBoardPicture walks the board with a PictureWriter
// that paints into it through a Canvas. ApplyArtworkOptions then inverts, resizes and mirrors the
// result. The steps must share one outline and one scale s, because positions are worked out from
// those two and not from the picture itself.
constexpr Color kGrey = 0x00808080;
constexpr int kPictureMargin = 6;
/// Coordinates handed to the canvas stay within this bound, so sums of a centre and a radius
/// never overflow; anything this far out lies off every picture that can be built.
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;

int32_t clampCoordinate(int64_t v) noexcept {
    return static_cast<int32_t>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

/// Round(s * v) for a length or offset, clamped like every coordinate.
int32_t scaled(double s, int64_t v) noexcept {
    // The product is taken in double, so a large length times a large scale cannot overflow before
    // its range is checked.
    const double product = s * static_cast<double>(v);
    // Written as a negated "less than" so that NaN, for which every comparison is false, also
    // takes this branch; it then ends at the positive limit. Without the check, converting such a
    // value to 32 bits would be undefined.
    if (!(std::fabs(product) < static_cast<double>(kCoordinateLimit))) {
        return product < 0 ? static_cast<int32_t>(-kCoordinateLimit)
                           : static_cast<int32_t>(kCoordinateLimit);
    }
    // Ties go to the even neighbour: s = 0.5 with v = 5 gives 2.5 and returns 2, while v = 7 gives
    // 3.5 and returns 4.
    return RoundHalfEven(product);
}

/// The circle of radius r about (x, y) in the canvas's current pen and brush.
void circle(Canvas& canvas, int32_t x, int32_t y, int32_t r) {
    // Widened to 64 bits because a centre and a radius may each be 2^30, and their sum 2^31 no
    // longer fits 32 bits. The clamp then brings the corners back into range.
    const int64_t cx = x, cy = y;
    canvas.ellipse(clampCoordinate(cx - r), clampCoordinate(cy - r), clampCoordinate(cx + r),
                   clampCoordinate(cy + r));
}

/// Pen and brush in one colour, the brush solid.
void paintSolid(Canvas& canvas, Color color) {
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
}

// Holds the outline by reference, so the board must outlive the mapping. Both axes share the one
// scale; unequal X and Y calibration is applied later, to the finished picture.
struct PictureMapping {
    const BoardRect& rect;
    double s;

    int32_t x(int16_t v) const noexcept { return PictureCoordinate(v, rect.x1, s); }
    int32_t y(int16_t v) const noexcept { return PictureCoordinate(v, rect.y1, s); }
};

void drawTrack(Canvas& canvas, const TrackSegment& t, const PictureMapping& p, const PrintPalette& palette) {
    paintSolid(canvas, palette.track);
    canvas.setPenWidth(scaled(p.s, t.width));
    canvas.line(p.x(t.x1), p.y(t.y1), p.x(t.x2), p.y(t.y2));
    // Back to one pixel, so that an outline drawn next does not inherit the track's width and grow
    // by it.
    canvas.setPenWidth(1);
}

// The order matters: the coloured disc goes down first and the white centre over it. The centre
// has a radius of one board unit whatever the pad's size, so at s = 6 a pad of radius 4 is a disc
// of radius 24 with a white centre of radius 6.
void drawPad(Canvas& canvas, const BoardPad& pad, const PictureMapping& p, const PrintPalette& palette) {
    const int32_t x = p.x(pad.x), y = p.y(pad.y);
    canvas.setPenWidth(1);
    paintSolid(canvas, palette.pad);
    circle(canvas, x, y, scaled(p.s, pad.radius));
    paintSolid(canvas, kWhite);
    circle(canvas, x, y, scaled(p.s, 1));
}

void drawVia(Canvas& canvas, const BoardVia& via, const PictureMapping& p, const PrintPalette& palette) {
    const int32_t x = p.x(via.x), y = p.y(via.y);
    canvas.setPenWidth(1);
    paintSolid(canvas, palette.via);
    circle(canvas, x, y, scaled(p.s, via.radius));
    // Only the brush turns white. The pen keeps the via colour, so the hole has a one-pixel rim in
    // that colour, unlike the pad's centre, whose pen is white too.
    canvas.setBrushColor(kWhite);
    circle(canvas, x, y, scaled(p.s, via.holeRadius));
}

/// The print picture as a writer of the board walk: the board's objects when they are
/// printed, the fills unless left out, every component (only its pads for BoardOnly), then
/// the corner marks.
class PictureWriter final : public BoardWriter {
public:
    // The component style is worked out once here, since it depends on the scale and on what is
    // printed but not on the single component. The canvas and the outline are kept by reference
    // and must outlive the writer.
    PictureWriter(Canvas& canvas, const BoardRect& rect, uint8_t componentWidth, double s, WhatToPrint what, bool fills)
        : canvas_(canvas),
          rect_(rect),
          map_{rect, s},
          palette_(PrintPaletteFor(what)),
          boardObjects_(what == WhatToPrint::BoardOnly || what == WhatToPrint::Both),
          fills_(fills) {
        style_.padColor = palette_.pad;
        style_.outlineColor = palette_.component;
        // Without fills the fill points flood white: the same region, left blank.
        style_.fillColor = fills ? palette_.component : kWhite;
        style_.fillBorder = palette_.component;
        style_.outlineWidth = componentWidth;
        // One board unit, the same radius drawPad uses, so component pads and board pads get equal
        // centres.
        style_.padHoleRadius = scaled(s, 1);
        style_.padHoleColor = kWhite;
        style_.padsOnly = what == WhatToPrint::BoardOnly;
    }

    // Components are visited in every mode; for BoardOnly the style's padsOnly reduces them to
    // their pads. Board objects are skipped entirely for ComponentsOnly, so they cannot paint
    // anything there.
    bool visits(ObjectKind kind) const override {
        if (kind == ObjectKind::Component) return true;
        if (kind == ObjectKind::Fill) return boardObjects_ && fills_;
        return boardObjects_;
    }
    void text(int, const BoardText& t) override {
        canvas_.setBrushStyle(BrushStyle::Clear);
        canvas_.setFont(t.fontName.toQString(), scaled(map_.s, t.fontSize), t.fontStyle);
        canvas_.setFontColor(palette_.text);
        canvas_.textOut(map_.x(t.x), map_.y(t.y), t.text.toQString());
    }
    void track(int, const TrackSegment& t) override { drawTrack(canvas_, t, map_, palette_); }
    void pad(int, const BoardPad& p) override { drawPad(canvas_, p, map_, palette_); }
    void via(int, const BoardVia& v) override { drawVia(canvas_, v, map_, palette_); }
    // The flood stops at the track colour, so the objects that enclose the area must already be
    // drawn. Every palette gives texts, tracks, pads and vias the same colour, which makes all of
    // them borders; a palette with a separate pad colour would let the fill run over the pads.
    void fill(int, const FillSeed& f) override {
        paintSolid(canvas_, palette_.fill);
        canvas_.floodFill(map_.x(f.x), map_.y(f.y), palette_.track);
    }
    void component(int, const BoardComponent& c, const CompShape& shape) override {
        // Coordinates saturate at exactly kCoordinateLimit, which is why the test below uses >=
        // and not >.
        const int32_t ax = map_.x(c.x), ay = map_.y(c.y);
        // Shape points are the anchor plus scaled offsets in 32 bits; an anchor this far out
        // would overflow them, and its component cannot reach any picture that can be built.
        if (std::abs(int64_t{ax}) >= kCoordinateLimit ||
            std::abs(int64_t{ay}) >= kCoordinateLimit) {
            return;
        }
        DrawShape(canvas_, shape,
                  ShapeTransform::forPrinter(c.orientation(), map_.s, ax, ay), style_);
    }
    // Runs after all objects, so the marks lie on top. They sit on the outline's corners: x1 = 10,
    // x2 = 110 and s = 6 give 2 * 6 = 12 and (100 + 2) * 6 = 612. The differences are not wrapped
    // to 16 bits as object coordinates are, so a very wide outline keeps its true far corner.
    void finish() override {
        const double s = map_.s;
        DrawCornerMarks(canvas_, scaled(s, kBoardMargin), scaled(s, kBoardMargin),
                        scaled(s, int64_t{rect_.x2} - rect_.x1 + kBoardMargin),
                        scaled(s, int64_t{rect_.y2} - rect_.y1 + kBoardMargin),
                        scaled(s, kCornerMarkWidth), kBlack);
    }

private:
    Canvas& canvas_;
    const BoardRect& rect_;
    PictureMapping map_;
    PrintPalette palette_;
    ShapeStyle style_;
    bool boardObjects_;
    bool fills_;
};

}  // namespace

PrintPalette PrintPaletteFor(WhatToPrint what) noexcept {
    PrintPalette palette;
    switch (what) {
        case WhatToPrint::BoardOnly:
            // Keeps the struct's defaults, which are all black.
            break;
        case WhatToPrint::ComponentsOnly:
            // PictureWriter visits no board objects in this mode, so there the white shows in the
            // component pads, which take their colour from palette.pad.
            palette.text = palette.track = palette.pad = palette.via = palette.fill = kWhite;
            break;
        case WhatToPrint::Both:
            palette.text = palette.track = palette.pad = palette.via = palette.fill = kGrey;
            break;
    }
    palette.component = kBlack;
    return palette;
}

PictureSize BoardPictureSize(const BoardRect& rect, double s) noexcept {
    const auto side = [s](int64_t extent) -> int64_t {
        const auto rounded = [](double v) {
            // Beyond any allocation; kept finite so the size can still be reported.
            constexpr double kHuge = 1e15;
            return static_cast<int64_t>(std::clamp(std::nearbyint(v), -kHuge, kHuge));
        };
        const double e = static_cast<double>(extent);
        // The six pixels hold the far margin only while s <= 1.5; above that the picture
        // reaches the far margin's edge, which also holds the corner marks' outer half.
        return std::max(rounded(s * e) + kPictureMargin, rounded(s * (e + 2 * kBoardMargin)));
    };
    return {side(int64_t{rect.x2} - rect.x1), side(int64_t{rect.y2} - rect.y1)};
}

// Leaves out the six-pixel allowance of BoardPictureSize: 100 units at s = 1 give 104 here against
// a picture side of 106. The lower bound of 0 makes the area empty when the side would be
// negative, and the upper one keeps the value within int.
QRect ArtworkArea(const BoardRect& rect, double s) noexcept {
    const auto far = [s](int64_t extent) {
        return static_cast<int>(std::clamp<double>(
            std::nearbyint(s * static_cast<double>(extent + 2 * kBoardMargin)), 0, 1e9));
    };
    return QRect(0, 0, far(int64_t{rect.x2} - rect.x1), far(int64_t{rect.y2} - rect.y1));
}

QSize ScaledPictureSize(QSize size, const ArtworkOptions& options) noexcept {
    if (!options.scaled()) return size;
    const auto side = [](int v, double percent) {
        // At least one pixel remains, since a side rounded to 0 would leave no picture. A side of
        // 624 at 101.5 percent is 633.36 and becomes 633.
        return std::max(1, static_cast<int>(std::lround(v * percent / 100.0)));
    };
    return {side(size.width(), options.scaleX), side(size.height(), options.scaleY)};
}

QImage ApplyArtworkOptions(QImage picture, const BoardRect& rect, double s,
                           const ArtworkOptions& options) {
    if (picture.isNull() || !options.any()) return picture;
    // Inversion comes first because ArtworkArea is measured at scale s from the left edge; after
    // resizing or mirroring it would cover the wrong pixels. Pixels outside the area keep their
    // colour.
    if (options.negative) {
        const QRect area = ArtworkArea(rect, s).intersected(picture.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Reading a row as QRgb needs a 32-bit format, which CreateBoardPicture provides.
            // Clipping the area to the picture keeps y and x inside the buffer.
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            // The complement flips the top byte as well, so it is set again: white 0xFFFFFFFF
            // becomes 0xFF000000 and not 0x00000000.
            for (int x = area.left(); x <= area.right(); ++x) row[x] = 0xFF000000u | ~row[x];
        }
    }
    if (options.scaled()) {
        // Nearest neighbour: every pixel keeps one of the print palette's colours.
        picture = picture.scaled(ScaledPictureSize(picture.size(), options),
                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (picture.format() != QImage::Format_RGB32) {
            picture = picture.convertToFormat(QImage::Format_RGB32);
        }
    }
    if (options.mirror) picture = picture.mirrored(true, false);
    return picture;
}

int32_t PictureCoordinate(int16_t v, int16_t v1, double s) noexcept {
    // The margin is added before the wrap. With v1 = 10 and s = 6, v = 110 gives 102 * 6 = 612.
    // With v1 = -20000 and v = 20000 the sum 40002 wraps to -25534, which lands left of the
    // picture.
    return scaled(s, Wrap16(int32_t{v} - v1 + kBoardMargin));
}

PrintScale PrintScaleFor(const PrintSettings& settings) {
    // Tested up front because a floating-point division by zero would yield infinity or NaN
    // instead of an error, and that would spread into every coordinate.
    if (settings.boardPpi == 0) {
        return {0, settings.printerDpi == 0 ? QStringLiteral("Invalid floating point operation")
                                            : QStringLiteral("Floating point division by zero")};
    }
    // The cast keeps the fraction: 600 / 96 is 6.25, not 6.
    return {static_cast<double>(settings.printerDpi) / settings.boardPpi, {}};
}

QString PictureTooLargeMessage(const PictureSize& size, bool printing) {
    // Multiplied as double because the sides may be as large as 1e15, whose product would overflow
    // 64-bit integers.
    const double megapixels =
        static_cast<double>(size.width) * static_cast<double>(size.height) / 1e6;
    QString text = QStringLiteral(
                       "The board picture would be %1 x %2 pixels (%3 megapixels), "
                       "more than the %4 megapixels that can be built.")
                       .arg(size.width)
                       .arg(size.height)
                       .arg(megapixels, 0, 'f', 0)
                       .arg(kMaxBoardPicturePixels / 1'000'000);
    if (printing) {
        text += QStringLiteral(
            " Choose a lower printer resolution (Dots/Inch) or a higher board resolution "
            "(Pixels/Inch) in Print setup.");
    }
    return text;
}

QString PictureMemoryMessage(const PictureSize& size) {
    return QStringLiteral("Not enough memory for a board picture of %1 x %2 pixels")
        .arg(size.width)
        .arg(size.height);
}

QString InvertedOutlineMessage() {
    return QStringLiteral(
        "The board outline is inverted (its corners are stored the wrong way round); set the "
        "board size again.");
}

std::optional<QImage> CreateBoardPicture(const PictureSize& size) {
    // With both sides at least 1, the pixel limit also bounds each side, so the casts to int below
    // lose nothing.
    if (size.width <= 0 || size.height <= 0 || size.pixels() > kMaxBoardPicturePixels) {
        return std::nullopt;
    }
    QImage picture;
    try {
        picture = QImage(static_cast<int>(size.width), static_cast<int>(size.height),
                         QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // QImage reports a failed allocation as a null picture, so this is checked as well as the
    // exception.
    if (picture.isNull()) return std::nullopt;
    // A new QImage holds uninitialised pixels. The drawing leaves the background alone, so it has
    // to be white beforehand.
    picture.fill(ResolveColor(kWhite));
    return picture;
}

// drawTrack, like the pad and via helpers below, sets its own pen and brush, so it relies on
// nothing an earlier call left in the canvas.
void DrawPictureTrack(Canvas& canvas, const BoardModel& board, int i, double s, const PrintPalette& palette) {
    drawTrack(canvas, board.tracks[i], PictureMapping{board.boardRect, s}, palette);
}
void DrawPicturePad(Canvas& canvas, const BoardModel& board, int i, double s, const PrintPalette& palette) {
    drawPad(canvas, board.pads[i], PictureMapping{board.boardRect, s}, palette);
}
void DrawPictureVia(Canvas& canvas, const BoardModel& board, int i, double s, const PrintPalette& palette) {
    drawVia(canvas, board.vias[i], PictureMapping{board.boardRect, s}, palette);
}

void BuildBoardPicture(const BoardModel& board, const ComponentState& components, uint8_t componentWidth,
                       QImage& picture, double s, WhatToPrint what) {
    BuildBoardPicture(board, components, componentWidth, picture, s, what, PictureContent{});
}

void BuildBoardPicture(const BoardModel& board, const ComponentState& components, uint8_t componentWidth,
                       QImage& picture, double s, WhatToPrint what, const PictureContent& content) {
    // The canvas paints straight into the caller's picture. Positions follow from s alone, so a
    // picture sized for another scale would be cut off or only partly used.
    Canvas canvas(picture, QPoint(0, 0), picture.size());
    PictureWriter writer(canvas, board.boardRect, componentWidth, s, what,
                         content.fills);
    ComponentShapes shapes(components.library);
    VisitBoard(board, shapes, writer);
}

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/GerberExport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <utility>

#include "components/ShapeDrawing.h"
#include "geometry/BoardWalk.h"
#include "geometry/PrintGeometry.h"
#include "platform/BinaryFile.h"
#include "platform/Canvas.h"
#include "platform/FileSet.h"
#include "platform/SameFile.h"
#include "printing/BoardPicture.h"
#include "printing/DrillExport.h"
#include "printing/GerberWriter.h"
#include "printing/PixelOutline.h"
#include "printing/PixelRuns.h"
#include "printing/PlacedPads.h"

namespace veltrona {

namespace {

/// One board unit in the files' unit of 1e-6 mm (format 4.6).
constexpr int64_t kUnitNm = 254000;
/// A one-pixel-wide track (width 0) is drawn this wide: one pixel of the 1000 dpi raster.
constexpr int64_t kHairlineNm = kUnitNm / kExportRasterScale;
/// Marks the area a flood fill reached on the export raster.
constexpr Color kFloodMark = 0x000000FF;  // red
/// How many raster pixels a fill's area is grown into the copper that bounds it, so that
/// the fill overlaps the exactly drawn tracks and pads instead of leaving hairline gaps.
constexpr int kFillOverlapPixels = 2;

/// Board units (y down, any origin) to file coordinates (y up, the outline's lower-left
/// corner at 0, 0).
struct FileCoordinates {
    double left;    ///< The outline's left edge, board units.
    double bottom;  ///< The outline's lower edge (its larger y), board units.

    explicit FileCoordinates(const BoardRect& r)
        : left(std::min(r.x1, r.x2)), bottom(std::max(r.y1, r.y2)) {}
    int64_t x(double bx) const { return std::llround((bx - left) * kUnitNm); }
    int64_t y(double by) const { return std::llround((bottom - by) * kUnitNm); }
};

/// A window of the export raster: the print picture's grid at kExportRasterScale dots per
/// board unit, its pixel (0, 0) being picture pixel (left, top).
struct ExportWindow {
    double s = kExportRasterScale;
    int32_t left = 0, top = 0;  ///< Picture pixel of window pixel (0, 0).
    int width = 1, height = 1;
    const BoardRect* rect = nullptr;

    ExportWindow(const BoardRect& r, int32_t windowLeft, int32_t windowTop, int64_t w, int64_t h)
        : left(windowLeft), top(windowTop), rect(&r) {
        if (w <= 0 || h <= 0) w = h = 1;
        if (w * h > kMaxBoardPicturePixels) {
            throw IoError("The board is too large to work out its fills and texts at 1000 dots "
                          "per inch");
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
    /// The whole board: the print margin (kBoardMargin units) beyond the outline on every side.
    static ExportWindow WholeBoard(const BoardRect& r) {
        return ExportWindow(r, 0, 0, int64_t{std::abs(r.x2 - r.x1) + 2 * kBoardMargin} * kExportRasterScale,
                            int64_t{std::abs(r.y2 - r.y1) + 2 * kBoardMargin} * kExportRasterScale);
    }

    int32_t px(int16_t x) const { return PictureCoordinate(x, rect->x1, s) - left; }
    int32_t py(int16_t y) const { return PictureCoordinate(y, rect->y1, s) - top; }

    /// Writes the traced areas of the set pixels as regions, level by level: even levels
    /// dark, odd levels (holes) clear, so that nothing drawn before the regions is cleared.
    void writeRegions(const PixelRuns& mask, GerberWriter& gerber) const {
        std::vector<OutlineLoop> loops = TraceRunOutlines(mask);
        std::stable_sort(loops.begin(), loops.end(),
                         [](const OutlineLoop& a, const OutlineLoop& b) { return a.level < b.level; });
        const FileCoordinates file(*rect);
        const double originX = rect->x1 - double(kBoardMargin) + left / s;
        const double originY = rect->y1 - double(kBoardMargin) + top / s;
        for (const OutlineLoop& loop : loops) {
            gerber.polarity(loop.level % 2 == 0);
            gerber.beginRegion();
            const auto at = [&](const OutlinePoint& p) {
                return std::pair{file.x(originX + p.x / s), file.y(originY + p.y / s)};
            };
            const auto first = at(loop.points.front());
            gerber.move(first.first, first.second);
            for (std::size_t i = 1; i < loop.points.size(); ++i) {
                const auto p = at(loop.points[i]);
                gerber.draw(p.first, p.second);
            }
            gerber.draw(first.first, first.second);
            gerber.endRegion();
        }
        gerber.polarity(true);
    }
};

/// A white RGB32 image for drawing parts of the export raster.
QImage whiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) throw IoError("Not enough memory to work out the fills and texts");
    image.fill(ResolveColor(kWhite));
    return image;
}

/// Where the print writes a text on the picture's grid, and the box it may cover.
struct TextPlacement {
    QString text;
    QString font;
    int points = 0;
    uint8_t style = 0;
    int32_t x = 0, y = 0;  ///< Picture pixels of the text's top-left corner.
    QRect reach;           ///< Picture pixels the canvas may draw it in (Canvas::textReach).
    QRect box;             ///< Picture pixels the glyphs may reach (overhangs included).
};

std::vector<TextPlacement> placeTexts(const BoardModel& board, double s) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas measure(scratch, QPoint(0, 0), scratch.size());
    std::vector<TextPlacement> placed;
    for (int i = 1; i <= board.textCount; ++i) {
        const BoardText& t = board.texts[i];
        TextPlacement p;
        p.text = t.text.toQString();
        p.font = t.fontName.toQString();
        p.points = RoundHalfEven(s * t.fontSize);
        p.style = t.fontStyle;
        p.x = PictureCoordinate(t.x, board.boardRect.x1, s);
        p.y = PictureCoordinate(t.y, board.boardRect.y1, s);
        measure.setFont(p.font, p.points, p.style);
        const QSize extent = measure.textExtent(p.text);
        const int margin = extent.height() / 2 + 2;
        p.box = QRect(p.x - margin, p.y - margin, extent.width() + 2 * margin,
                      extent.height() + 2 * margin);
        p.reach = measure.textReach(p.x, p.y, p.text);
        placed.push_back(p);
    }
    return placed;
}

/// Rows of the export raster drawn at a time to find the pixels of the board's copper.
constexpr int kBandRows = 32;

/// The pixels of the texts drawn in black as the print draws them, on the window's grid:
/// each text drawn alone on a scratch image, as far as the canvas may draw it
/// (Canvas::textReach), and the image made white again after it.
PixelRuns textPixels(const std::vector<TextPlacement>& texts, const ExportWindow& window) {
    const QRect all(0, 0, window.width, window.height);
    std::vector<QRect> areas;
    QSize largest(1, 1);
    for (const TextPlacement& t : texts) {
        areas.push_back(t.reach.translated(-window.left, -window.top) & all);
        largest = largest.expandedTo(areas.back().size());
    }
    const QRgb white = ResolveColor(kWhite), black = ResolveColor(kBlack);
    QImage image = whiteImage(largest.width(), largest.height());
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFontColor(kBlack);
    std::vector<PixelRuns> drawn;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextPlacement& t = texts[i];
        const QRect& area = areas[i];
        PixelRuns runs(window.width);
        if (!area.isEmpty()) {
            // Canvas points of the area on the image's top-left corner, the clip the area.
            canvas.setGeometry(-area.topLeft(), QSize(area.right() + 1, area.bottom() + 1));
            canvas.setFont(t.font, t.points, t.style);
            canvas.textOut(t.x - window.left, t.y - window.top, t.text);
            for (int y = 0; y < area.height(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                AddRunsOfColour(row, area.width(), black, area.left(), runs);
                runs.endRow();
                for (const PixelRun& r : runs.row(y)) {
                    std::fill(row + r.left - area.left(), row + r.right - area.left(), white);
                }
            }
        }
        drawn.push_back(std::move(runs));
    }
    PixelRuns result(window.width);
    std::vector<PixelRun> row;
    for (int y = 0; y < window.height; ++y) {
        row.clear();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const std::span<const PixelRun> part = drawn[i].row(y - areas[i].top());
            row.insert(row.end(), part.begin(), part.end());
        }
        std::sort(row.begin(), row.end(), [](const PixelRun& a, const PixelRun& b) { return a.left < b.left; });
        result.add(row);
        result.endRow();
    }
    return result;
}

/// The pixels of the texts' boxes on the window's grid.
PixelRuns textBoxes(const std::vector<TextPlacement>& texts, const ExportWindow& window) {
    const QRect all(0, 0, window.width, window.height);
    std::vector<QRect> boxes;
    for (const TextPlacement& t : texts) {
        const QRect box = t.box.translated(-window.left, -window.top) & all;
        if (!box.isEmpty()) boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    PixelRuns result(window.width);
    for (int y = 0; y < window.height; ++y) {
        for (const QRect& b : boxes) {
            if (y >= b.top() && y <= b.bottom()) result.add(b.left(), b.right() + 1);
        }
        result.endRow();
    }
    return result;
}

/// Where one track, pad or via can leave pixels on the export raster: the segment between
/// two picture points (a pad's or via's centre twice) with pixels to spare around it, the
/// half width and the rounding of the raster included.
struct DrawnReach {
    int ax, ay, bx, by;
    int spare;

    DrawnReach(const ExportWindow& window, int16_t x1, int16_t y1, int16_t x2, int16_t y2, double half)
        : ax(window.px(x1)), ay(window.py(y1)), bx(window.px(x2)), by(window.py(y2)),
          spare(static_cast<int>(std::ceil(window.s * half)) + 2) {}

    bool reachesRows(int top, int bottom) const {
        return std::max(ay, by) + spare >= top && std::min(ay, by) - spare < bottom;
    }
    /// The columns [first, second) it can reach in the rows [top, bottom): those of the part of
    /// the segment whose points lie within `spare` rows of them, `spare` columns wider.
    std::pair<int, int> columns(int top, int bottom) const {
        double xa = std::min(ax, bx), xb = std::max(ax, bx);
        if (ay != by) {
            double ta = double(top - spare - ay) / double(by - ay);
            double tb = double(bottom + spare - ay) / double(by - ay);
            if (ta > tb) std::swap(ta, tb);
            ta = std::max(ta, 0.0);
            tb = std::min(tb, 1.0);
            const double pa = ax + (bx - ax) * ta, pb = ax + (bx - ax) * tb;
            xa = std::min(pa, pb);
            xb = std::max(pa, pb);
        }
        return {static_cast<int>(std::floor(xa)) - spare, static_cast<int>(std::ceil(xb)) + spare + 1};
    }
};

/// The pixels the print's copper leaves black on the whole-board window before the fills
/// flood: the texts, then the tracks, pads and vias drawn over them as the print draws them
/// (the holes white). The raster is drawn kBandRows rows at a time on one band image: each
/// band draws the objects that reach it, in table order, reads back the black pixels of the
/// columns they can reach, and makes those pixels white again for the next band.
PixelRuns copperPixels(const BoardModel& board, const PixelRuns& texts, const ExportWindow& window) {
    const double s = kExportRasterScale;
    const int w = window.width, h = window.height;
    const QRgb white = ResolveColor(kWhite), black = ResolveColor(kBlack);
    const PrintPalette palette = PrintPaletteFor(WhatToPrint::BoardOnly);
    std::vector<DrawnReach> tracks, pads, vias;
    for (int i = 1; i <= board.trackCount; ++i) {
        const TrackSegment& t = board.tracks[i];
        tracks.emplace_back(window, t.x1, t.y1, t.x2, t.y2, t.width / 2.0);
    }
    for (int i = 1; i <= board.padCount; ++i) {
        const BoardPad& p = board.pads[i];
        pads.emplace_back(window, p.x, p.y, p.x, p.y, p.radius);
    }
    for (int i = 1; i <= board.viaCount; ++i) {
        const BoardVia& v = board.vias[i];
        vias.emplace_back(window, v.x, v.y, v.x, v.y, v.radius);
    }

    QImage band = whiteImage(w, std::min(h, kBandRows));
    uchar* const bits = band.bits();
    const qsizetype stride = band.bytesPerLine();
    Canvas canvas(band, QPoint(0, 0), QSize(w, h));
    PixelRuns copper(w);
    std::vector<PixelRun> reached, columns;
    for (int top = 0; top < h; top += kBandRows) {
        const int bottom = std::min(h, top + kBandRows);
        const auto bandRow = [&](int y) { return reinterpret_cast<QRgb*>(bits + (y - top) * stride); };
        reached.clear();
        for (int y = top; y < bottom; ++y) {
            for (const PixelRun& r : texts.row(y)) {
                std::fill(bandRow(y) + r.left, bandRow(y) + r.right, black);
                reached.push_back(r);
            }
        }
        canvas.setGeometry(QPoint(0, -top), QSize(w, h));
        const auto draw = [&](const std::vector<DrawnReach>& reaches, auto&& drawOne) {
            for (std::size_t i = 0; i < reaches.size(); ++i) {
                if (!reaches[i].reachesRows(top, bottom)) continue;
                drawOne(static_cast<int>(i) + 1);
                const auto [first, last] = reaches[i].columns(top, bottom);
                reached.push_back({first, last});
            }
        };
        draw(tracks, [&](int i) { DrawPictureTrack(canvas, board, i, s, palette); });
        draw(pads, [&](int i) { DrawPicturePad(canvas, board, i, s, palette); });
        draw(vias, [&](int i) { DrawPictureVia(canvas, board, i, s, palette); });
        // The columns anything may have been drawn in, joined.
        std::sort(reached.begin(), reached.end(), [](const PixelRun& a, const PixelRun& b) { return a.left < b.left; });
        columns.clear();
        for (const PixelRun& r : reached) {
            const int32_t left = std::max(0, r.left), right = std::min(w, r.right);
            if (left >= right) continue;
            if (!columns.empty() && left <= columns.back().right) {
                columns.back().right = std::max(columns.back().right, right);
            } else {
                columns.push_back({left, right});
            }
        }
        for (int y = top; y < bottom; ++y) {
            QRgb* row = bandRow(y);
            for (const PixelRun& c : columns) AddRunsOfColour(row + c.left, c.right - c.left, black, c.left, copper);
            copper.endRow();
            for (const PixelRun& r : copper.row(y)) std::fill(row + r.left, row + r.right, white);
        }
    }
    return copper;
}

/// The copper areas: the texts' pixels, and the pixels every fill floods, cut to the board
/// outline and grown up to kFillOverlapPixels into the copper around them.
void writeCopperAreas(const BoardModel& board, GerberWriter& gerber) {
    if (board.textCount == 0 && board.fillCount == 0) return;
    const double s = kExportRasterScale;
    const std::vector<TextPlacement> texts = placeTexts(board, s);
    const BoardRect& r = board.boardRect;
    const ExportWindow window = [&] {
        if (board.fillCount > 0) return ExportWindow::WholeBoard(r);
        QRect all;
        for (const TextPlacement& t : texts) all |= t.box;
        return ExportWindow(r, all.left(), all.top(), all.width(), all.height());
    }();
    const int w = window.width, h = window.height;
    const PixelRuns ink = textPixels(texts, window);
    const PixelRuns boxes = textBoxes(texts, window);

    // The flooded pixels inside the outline.
    PixelRuns flooded(w);
    PixelRuns copper(w);
    if (board.fillCount > 0) {
        copper = copperPixels(board, ink, window);
        std::vector<QPoint> seeds;
        for (int i = 1; i <= board.fillCount; ++i) {
            seeds.emplace_back(window.px(board.fills[i].x), window.py(board.fills[i].y));
        }
        const PixelRuns reached = FloodRuns(copper, seeds);
        const int x0 = std::max(0, window.px(std::min(r.x1, r.x2)));
        const int x1 = std::min(w, window.px(std::max(r.x1, r.x2)));
        const int y0 = std::max(0, window.py(std::min(r.y1, r.y2)));
        const int y1 = std::min(h, window.py(std::max(r.y1, r.y2)));
        for (int y = 0; y < h; ++y) {
            if (y >= y0 && y < y1) {
                for (const PixelRun& run : reached.row(y)) flooded.add(std::max(run.left, x0), std::min(run.right, x1));
            }
            flooded.endRow();
        }
    }

    // Set: the texts' pixels inside their boxes, the flooded pixels, and the copper pixels
    // within kFillOverlapPixels steps of a flooded one (the diamond of that radius).
    static_assert(kFillOverlapPixels == 2);
    PixelRuns mask(w);
    std::vector<PixelRun> text, grown2, grownUp, grownDown, near, overlap, row, a, b;
    for (int y = 0; y < h; ++y) {
        // near: the flooded pixels of this row grown by 2, of the rows next to it grown by 1,
        // and of the rows 2 away.
        GrowRow(flooded.row(y), 2, w, grown2);
        GrowRow(flooded.row(y - 1), 1, w, grownUp);
        GrowRow(flooded.row(y + 1), 1, w, grownDown);
        UniteRows(grownUp, grownDown, a);
        UniteRows(grown2, a, b);
        UniteRows(flooded.row(y - 2), flooded.row(y + 2), a);
        UniteRows(a, b, near);
        IntersectRows(copper.row(y), near, overlap);
        IntersectRows(ink.row(y), boxes.row(y), text);
        UniteRows(text, flooded.row(y), a);
        UniteRows(a, overlap, row);
        mask.add(row);
        mask.endRow();
    }
    window.writeRegions(mask, gerber);
}

/// The copper's tracks, pads, vias and component pads as a writer of the board walk: tracks
/// drawn with round apertures of their width, the pads and vias flashed as circles. The walk's
/// order is the file's: tracks, pads, vias, then each component's pads.
class CopperWriter final : public BoardWriter {
public:
    CopperWriter(const BoardRect& rect, GerberWriter& gerber) : file_(rect), gerber_(gerber) {}

    bool visits(ObjectKind kind) const override {
        return kind == ObjectKind::Track || kind == ObjectKind::Pad || kind == ObjectKind::Via ||
               kind == ObjectKind::Component;
    }
    void track(int, const TrackSegment& t) override {
        gerber_.useCircle("Conductor", t.width == 0 ? kHairlineNm : t.width * kUnitNm);
        gerber_.stroke(file_.x(t.x1), file_.y(t.y1), file_.x(t.x2), file_.y(t.y2));
    }
    void pad(int, const BoardPad& p) override {
        if (p.radius == 0) return;
        gerber_.useCircle("ComponentPad", 2 * p.radius * kUnitNm);
        gerber_.flash(file_.x(p.x), file_.y(p.y));
    }
    void via(int, const BoardVia& v) override {
        if (v.radius == 0) return;
        gerber_.useCircle("ViaPad", 2 * v.radius * kUnitNm);
        gerber_.flash(file_.x(v.x), file_.y(v.y));
    }
    void component(int, const BoardComponent& c, const CompShape& shape) override {
        pads_.clear();
        AddPlacedPads(c, shape, pads_);
        for (const PlacedPad& p : pads_) {
            if (p.radius <= 0) continue;
            gerber_.useCircle("ComponentPad", 2 * p.radius * kUnitNm);
            gerber_.flash(file_.x(p.x), file_.y(p.y));
        }
    }

private:
    FileCoordinates file_;
    GerberWriter& gerber_;
    std::vector<PlacedPad> pads_;
};

/// The copper file's drawing: the areas of the fills and texts first (worked out on the export
/// raster over the whole board), then the walk's tracks, pads, vias and component pads.
void writeCopper(const BoardModel& board, const ComponentLibrary& library, GerberWriter& gerber) {
    writeCopperAreas(board, gerber);
    ComponentShapes shapes(library);
    CopperWriter writer(board.boardRect, gerber);
    VisitBoard(board, shapes, writer);
}

/// Strokes a component's outlines in board units; the ellipses and arcs as short chords.
class SilkscreenSink final : public ShapeSink {
public:
    SilkscreenSink(GerberWriter& gerber, const FileCoordinates& file) : gerber_(gerber), file_(file) {}

    void pad(QPoint, int32_t) override {}
    void rectangle(QPoint a, QPoint b) override {
        if (a.x() == b.x() || a.y() == b.y()) return;  // an empty box draws nothing
        move(a.x(), a.y());
        draw(b.x(), a.y());
        draw(b.x(), b.y());
        draw(a.x(), b.y());
        draw(a.x(), a.y());
    }
    void ellipse(QPoint a, QPoint b) override { arc(a, b, a, a, true); }
    void arc(QPoint a, QPoint b, QPoint start, QPoint end) override { arc(a, b, start, end, false); }
    void line(QPoint a, QPoint b) override {
        gerber_.stroke(file_.x(a.x()), file_.y(a.y()), file_.x(b.x()), file_.y(b.y()));
    }
    void fillPoint(QPoint) override {}

private:
    void move(double x, double y) { gerber_.move(file_.x(x), file_.y(y)); }
    void draw(double x, double y) { gerber_.draw(file_.x(x), file_.y(y)); }

    /// The part of the ellipse in the box from the ray through `start` counter-clockwise (on
    /// the screen) to the ray through `end`; the whole ellipse when both lie on one ray.
    void arc(QPoint a, QPoint b, QPoint start, QPoint end, bool whole) {
        const double rx = std::abs(b.x() - a.x()) / 2.0, ry = std::abs(b.y() - a.y()) / 2.0;
        if (rx == 0 || ry == 0) return;
        const double cx = (a.x() + b.x()) / 2.0, cy = (a.y() + b.y()) / 2.0;
        // Angles with y pointing up, as counter-clockwise on the screen means.
        const auto angle = [&](QPoint p) {
            const double dx = p.x() - cx, dy = cy - p.y();
            return dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx);
        };
        constexpr double kTurn = 2 * std::numbers::pi;
        const double from = angle(start);
        double sweep = whole ? kTurn : angle(end) - from;
        while (sweep <= 0) sweep += kTurn;
        // Chords that stray at most 0.01 board units from the curve.
        const double r = std::max(rx, ry);
        const int full = std::clamp(int(std::ceil(std::numbers::pi * std::sqrt(r / 0.02))), 16, 2048);
        const int n = std::max(2, int(std::ceil(full * sweep / kTurn)));
        for (int i = 0; i <= n; ++i) {
            const double t = from + sweep * i / n;
            const double c = std::cos(t), s = std::sin(t);
            const double k = 1.0 / std::sqrt((c / rx) * (c / rx) + (s / ry) * (s / ry));
            const double x = cx + k * c, y = cy - k * s;
            if (i == 0) {
                move(x, y);
            } else {
                draw(x, y);
            }
        }
    }

    GerberWriter& gerber_;
    const FileCoordinates& file_;
};

/// The box holding every point and pad of a shape walk.
struct BoxSink final : ShapeSink {
    QRect box;
    void add(QPoint p) { box |= QRect(p, QSize(1, 1)); }
    void pad(QPoint c, int32_t r) override { box |= QRect(c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1); }
    void rectangle(QPoint a, QPoint b) override { add(a), add(b); }
    void ellipse(QPoint a, QPoint b) override { add(a), add(b); }
    void arc(QPoint a, QPoint b, QPoint, QPoint) override { add(a), add(b); }
    void line(QPoint a, QPoint b) override { add(a), add(b); }
    void fillPoint(QPoint p) override { add(p); }
};

/// The areas the components' fill points flood, as "Components only" prints them (the pads
/// white, the outlines at the print's pen, the floods in a colour of their own), each
/// component on a raster of its own box, written as regions: a writer of the board walk that
/// visits the components.
class FillPointRegions final : public BoardWriter {
public:
    FillPointRegions(const BoardRect& rect, uint8_t width, GerberWriter& gerber)
        : rect_(rect), gerber_(gerber) {
        const PrintPalette palette = PrintPaletteFor(WhatToPrint::ComponentsOnly);
        style_.padColor = palette.pad;
        style_.outlineColor = palette.component;
        style_.fillColor = kFloodMark;
        style_.fillBorder = palette.component;
        style_.outlineWidth = width;
        style_.padHoleRadius = RoundHalfEven(s_);
        style_.padHoleColor = kWhite;
    }

    bool visits(ObjectKind kind) const override { return kind == ObjectKind::Component; }
    void component(int, const BoardComponent& c, const CompShape& shape) override {
        if (shape.fillPoints.count == 0) return;
        const double s = s_;
        const int32_t ax = PictureCoordinate(c.x, rect_.x1, s);
        const int32_t ay = PictureCoordinate(c.y, rect_.y1, s);
        BoxSink box;
        WalkShape(shape, ShapeTransform::forPrinter(c.orientation(), s, ax, ay), box);
        const QRect area = box.box.adjusted(-4 * int(s), -4 * int(s), 4 * int(s), 4 * int(s));
        const ExportWindow window(rect_, area.left(), area.top(), area.width(), area.height());
        QImage image = whiteImage(window.width, window.height);
        Canvas canvas(image, QPoint(0, 0), image.size());
        DrawShape(canvas, shape,
                  ShapeTransform::forPrinter(c.orientation(), s, ax - area.left(), ay - area.top()),
                  style_);
        PixelRuns mask(window.width);
        const QRgb mark = ResolveColor(kFloodMark);
        for (int y = 0; y < window.height; ++y) {
            AddRunsOfColour(reinterpret_cast<const QRgb*>(image.constScanLine(y)), window.width,
                            mark, 0, mask);
            mask.endRow();
        }
        window.writeRegions(mask, gerber_);
    }

private:
    static constexpr double s_ = kExportRasterScale;
    const BoardRect& rect_;
    GerberWriter& gerber_;
    ShapeStyle style_;
};

/// The components' outlines stroked in board units: a writer of the board walk that visits
/// the components.
class OutlineStrokes final : public BoardWriter {
public:
    OutlineStrokes(const BoardRect& rect, GerberWriter& gerber) : file_(rect), sink_(gerber, file_) {}

    bool visits(ObjectKind kind) const override { return kind == ObjectKind::Component; }
    void component(int, const BoardComponent& c, const CompShape& shape) override {
        WalkShape(shape, ShapeTransform::forZoom(c.orientation(), 1, c.x, c.y), sink_);
    }

private:
    FileCoordinates file_;
    SilkscreenSink sink_;
};

/// The silkscreen walks the components twice: the fill points' regions of all of them come
/// before the outline aperture and the strokes.
void writeSilkscreen(const BoardModel& board, const ComponentLibrary& library, uint8_t width,
                     GerberWriter& gerber) {
    ComponentShapes shapes(library);
    FillPointRegions regions(board.boardRect, width, gerber);
    VisitBoard(board, shapes, regions);
    gerber.useCircle("Other,Outline", width * kUnitNm);
    OutlineStrokes outlines(board.boardRect, gerber);
    VisitBoard(board, shapes, outlines);
}

void writeOutline(const BoardRect& r, GerberWriter& gerber) {
    const FileCoordinates file(r);
    const double l = std::min(r.x1, r.x2), t = std::min(r.y1, r.y2);
    const double rt = std::max(r.x1, r.x2), b = std::max(r.y1, r.y2);
    gerber.useCircle("Profile", 100000);  // 0.1 mm
    gerber.move(file.x(l), file.y(b));
    gerber.draw(file.x(rt), file.y(b));
    gerber.draw(file.x(rt), file.y(t));
    gerber.draw(file.x(l), file.y(t));
    gerber.draw(file.x(l), file.y(b));
}

}  // namespace

GerberFiles BuildGerberFiles(const BoardModel& board, const ComponentLibrary& library,
                             const GerberOptions& options) {
    const bool copperTop = options.copperSide == CopperSide::Top;
    const QByteArray& version = options.programVersion;
    GerberFiles files;

    GerberWriter copper(version, copperTop ? "Copper,L1,Top" : "Copper,L1,Bot");
    writeCopper(board, library, copper);
    files.copper = copper.finish();

    GerberWriter silkscreen(version, copperTop ? "Legend,Bot" : "Legend,Top");
    writeSilkscreen(board, library, options.componentWidth, silkscreen);
    files.silkscreen = silkscreen.finish();

    GerberWriter outline(version, "Profile,NP");
    writeOutline(board.boardRect, outline);
    files.outline = outline.finish();

    const DrillPlan plan =
        PlanDrillHoles(board, library, std::llround(options.padDrillMm * 1000.0));
    files.drill = WriteExcellon(plan.holes, version);
    files.holeCount = static_cast<int>(plan.holes.size());
    files.reducedHoles = plan.reducedHoles;
    files.skippedPads = plan.skippedPads;
    return files;
}

QStringList GerberFileNames(const QString& boardPath) {
    QString name = QFileInfo(boardPath).fileName();
    if (name.endsWith(QStringLiteral(".trx"), Qt::CaseInsensitive)) name.chop(4);
    if (name.isEmpty()) name = QStringLiteral("board");
    return {name + QStringLiteral("-copper.gbr"), name + QStringLiteral("-silkscreen.gbr"),
            name + QStringLiteral("-outline.gbr"), name + QStringLiteral(".drl")};
}

QStringList WriteGerberFiles(const GerberFiles& files, const QString& folder,
                             const QString& boardPath) {
    const QFileInfo dir(folder);
    if (!dir.exists()) throw IoError("File not found");
    if (!dir.isDir()) throw IoError("File access denied");
    const QStringList names = GerberFileNames(boardPath);
    const QByteArray* contents[] = {&files.copper, &files.silkscreen, &files.outline, &files.drill};
    QStringList paths;
    std::vector<FileInSet> set;
    for (int i = 0; i < names.size(); ++i) {
        paths << QDir(folder).filePath(names[i]);
        RefuseExportOverBoard(paths.back(), boardPath);
        set.push_back({paths.back(), *contents[i]});
    }
    WriteFileSet(set);
    return paths;
}

QString GerberExportSummary(const GerberFiles& files, const QStringList& paths) {
    QStringList names;
    for (const QString& p : paths) names << QFileInfo(p).fileName();
    const QString folder = paths.isEmpty() ? QString() : QFileInfo(paths.front()).absolutePath();
    QString text = QStringLiteral("Wrote %1 to %2 (%3 holes)")
                       .arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder))
                       .arg(files.holeCount);
    if (files.reducedHoles > 0) {
        text += QStringLiteral("; %1 pad holes made smaller to leave 0.15 mm of copper around them")
                    .arg(files.reducedHoles);
    }
    if (files.skippedPads > 0) {
        text += QStringLiteral("; %1 pads too small for a hole were left undrilled").arg(files.skippedPads);
    }
    return text + QLatin1Char('.');
}

}  // namespace veltrona

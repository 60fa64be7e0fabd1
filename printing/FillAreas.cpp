// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/FillAreas.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <span>
#include <unordered_map>
#include <vector>

#include "components/ComponentState.h"
#include "components/ShapeDrawing.h"
#include "geometry/BoardWalk.h"
#include "geometry/PrintGeometry.h"
#include "platform/Canvas.h"
#include "platform/PixelScan.h"
#include "printing/BoardPicture.h"

namespace veltrona {

namespace {

constexpr QRgb kRgbMask = 0x00FFFFFFu;
/// The most pixels one band image holds: a band of a very wide picture has fewer rows.
constexpr int64_t kBandPixels = int64_t{1} << 22;
/// The longest side of a picture whose fill areas are worked out (BoardPictureSize at the
/// exports' largest resolution stays far below it).
constexpr int64_t kMaxSide = int64_t{1} << 26;
/// The picture leaves out a component whose anchor lies this far out.
constexpr int64_t kFarAnchor = int64_t{1} << 30;
/// The colour a window is cleared to before a component is drawn on it: no print colour, so
/// every pixel of another colour afterwards is one the drawing set.
constexpr QRgb kUntouched = 0xFF123456u;
/// Stands for "no run here" among RGB values, which never have alpha bits.
constexpr QRgb kNoColour = 0xFFFFFFFFu;

QRgb rgbOf(Color c) {
    return ResolveColor(c) & kRgbMask;
}

int bandRowsFor(int64_t width) {
    return static_cast<int>(
        std::clamp<int64_t>(kBandPixels / std::max<int64_t>(width, 1), 1, kFillBandRows));
}

/// Thrown when a band image cannot be had.
struct BandMemory {
    int width, rows;
};

QImage bandImage(int width, int rows, QRgb colour) {
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull()) throw BandMemory{width, rows};
    image.fill(colour);
    return image;
}

/// The rows [first, last] one of the board's objects may draw in, and its table index.
struct RowReach {
    int32_t first, last;
    int index;
};

/// A text as the picture writes it, and the rows the canvas may draw it in.
struct PlacedText {
    QString text, font;
    int points = 0;
    uint8_t style = 0;
    int32_t x = 0, y = 0;
    int32_t first = 0, last = 0;
};

/// The board's texts, tracks, pads and vias as the picture places them, each with the rows it
/// may draw in: a writer of the board walk that visits those four kinds.
struct BoardObjectReaches final : BoardWriter {
    std::vector<PlacedText> texts;
    std::vector<RowReach> tracks, pads, vias;

    BoardObjectReaches(const BoardRect& rect, double s)
        : rect_(rect), s_(s), measureImage_(1, 1, QImage::Format_RGB32),
          measure_(measureImage_, QPoint(0, 0), measureImage_.size()) {}

    bool visits(ObjectKind kind) const override {
        return kind != ObjectKind::Fill && kind != ObjectKind::Component;
    }
    void text(int, const BoardText& t) override {
        PlacedText p;
        p.text = t.text.toQString();
        p.font = t.fontName.toQString();
        p.points = RoundHalfEven(s_ * t.fontSize);
        p.style = t.fontStyle;
        p.x = px(t.x);
        p.y = py(t.y);
        measure_.setFont(p.font, p.points, p.style);
        const QRect reach = measure_.textReach(p.x, p.y, p.text);
        if (reach.isEmpty()) return;
        p.first = reach.top();
        p.last = reach.bottom();
        texts.push_back(std::move(p));
    }
    // A wide line reaches half its width beyond its centre line, a circle its radius; two
    // rows more cover the rounding.
    void track(int i, const TrackSegment& t) override {
        const int32_t reach = RoundHalfEven(s_ * t.width) / 2 + 2;
        tracks.push_back(
            {std::min(py(t.y1), py(t.y2)) - reach, std::max(py(t.y1), py(t.y2)) + reach, i});
    }
    void pad(int i, const BoardPad& p) override {
        const int32_t reach = std::max(RoundHalfEven(s_ * p.radius), RoundHalfEven(s_)) + 2;
        pads.push_back({py(p.y) - reach, py(p.y) + reach, i});
    }
    void via(int i, const BoardVia& v) override {
        const int32_t reach =
            std::max(RoundHalfEven(s_ * v.radius), RoundHalfEven(s_ * v.holeRadius)) + 2;
        vias.push_back({py(v.y) - reach, py(v.y) + reach, i});
    }

private:
    int32_t px(int16_t v) const { return PictureCoordinate(v, rect_.x1, s_); }
    int32_t py(int16_t v) const { return PictureCoordinate(v, rect_.y1, s_); }

    const BoardRect& rect_;
    double s_;
    QImage measureImage_;
    Canvas measure_;
};

/// The pixels of the board's texts, tracks, pads and vias in the track colour, as the picture
/// draws them (the holes white), `height` rows: a band of rows at a time on one band image,
/// each band drawing the objects that reach it in the picture's order, then reading back the
/// pixels the canvas says it changed and making them white again for the next band.
PixelRuns trackColourPixels(const BoardModel& board, double s, const PrintPalette& palette,
                            int width, int height) {
    BoardObjectReaches found(board.boardRect, s);
    VisitBoard(board, found);
    const std::vector<PlacedText>& texts = found.texts;
    const std::vector<RowReach>& tracks = found.tracks;
    const std::vector<RowReach>& pads = found.pads;
    const std::vector<RowReach>& vias = found.vias;

    const QRgb track = rgbOf(palette.track), white = ResolveColor(kWhite);
    const int rows = bandRowsFor(width);
    QImage band = bandImage(width, std::min(rows, height), white);
    Canvas canvas(band, QPoint(0, 0), QSize(width, height));
    PixelRuns result(width);
    for (int top = 0; top < height; top += rows) {
        const int bottom = std::min(height, top + rows);
        const auto reaches = [&](int32_t first, int32_t last) {
            return last >= top && first < bottom;
        };
        canvas.setGeometry(QPoint(0, -top), QSize(width, height));
        for (const PlacedText& t : texts) {
            if (!reaches(t.first, t.last)) continue;
            canvas.setBrushStyle(BrushStyle::Clear);
            canvas.setFont(t.font, t.points, t.style);
            canvas.setFontColor(palette.text);
            canvas.textOut(t.x, t.y, t.text);
        }
        for (const RowReach& r : tracks) {
            if (reaches(r.first, r.last)) DrawPictureTrack(canvas, board, r.index, s, palette);
        }
        for (const RowReach& r : pads) {
            if (reaches(r.first, r.last)) DrawPicturePad(canvas, board, r.index, s, palette);
        }
        for (const RowReach& r : vias) {
            if (reaches(r.first, r.last)) DrawPictureVia(canvas, board, r.index, s, palette);
        }
        // The changed boxes of one row come left to right and apart (QRegion's order).
        const QRegion changed = canvas.takeChangedRegion();
        for (int y = top; y < bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(band.scanLine(y - top));
            for (const QRect& box : changed) {
                if (y - top >= box.top() && y - top <= box.bottom()) {
                    AddRunsOfColour(row + box.left(), box.width(), track, box.left(), result);
                }
            }
            result.endRow();
        }
        for (const QRect& box : changed) {
            for (int y = box.top(); y <= box.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(band.scanLine(y));
                std::fill(row + box.left(), row + box.right() + 1, white);
            }
        }
    }
    return result;
}

/// What the components and the corner marks set on a picture, row by row as runs of one RGB
/// value each: sorted, apart, and two of one colour never touching. The pixels no run covers
/// keep what the board drew there.
class PaintedRows {
public:
    struct Run {
        int32_t left, right;
        QRgb rgb;
    };

    PaintedRows(int width, int height) : width_(width), rows_(static_cast<std::size_t>(height)) {}

    int width() const noexcept { return width_; }
    int height() const noexcept { return static_cast<int>(rows_.size()); }
    const std::vector<Run>& row(int y) const { return rows_[static_cast<std::size_t>(y)]; }

    /// Sets the pixels [left, right) of row y (cut to the width) to the colour.
    void paint(int y, int32_t left, int32_t right, QRgb rgb) {
        left = std::max(left, 0);
        right = std::min(right, width_);
        if (left >= right) return;
        std::vector<Run>& runs = rows_[static_cast<std::size_t>(y)];
        // The runs that touch or overlap [left, right).
        const auto first = std::lower_bound(runs.begin(), runs.end(), left,
                                            [](const Run& r, int32_t x) { return r.right < x; });
        auto last = first;
        while (last != runs.end() && last->left <= right) ++last;
        Run merged{left, right, rgb};
        Run pieces[3];
        int before = 0;
        bool after = false;
        Run rest{};
        for (auto it = first; it != last; ++it) {
            if (it->rgb == rgb) {
                merged.left = std::min(merged.left, it->left);
                merged.right = std::max(merged.right, it->right);
                continue;
            }
            // Only the first run can begin before `left`, only the last end after `right`.
            if (it->left < left) pieces[before++] = {it->left, left, it->rgb};
            if (it->right > right) {
                rest = {right, it->right, it->rgb};
                after = true;
            }
        }
        int n = before;
        pieces[n++] = merged;
        if (after) pieces[n++] = rest;
        const auto at = runs.erase(first, last);
        runs.insert(at, pieces, pieces + n);
    }

    /// The pixels of row y that are not of the colour, as runs, into `out` (cleared first).
    void runsNotOf(int y, QRgb rgb, std::vector<PixelRun>& out) const {
        out.clear();
        int32_t x = 0;
        for (const Run& r : row(y)) {
            if (r.rgb != rgb) continue;
            if (r.left > x) out.push_back({x, r.left});
            x = r.right;
        }
        if (x < width_) out.push_back({x, width_});
    }

private:
    int width_;
    std::vector<std::vector<Run>> rows_;
};

/// Paints `paint` over every pixel 4-connected to the seed through pixels not of `border`,
/// the seed included, as the canvas's flood fill does; a seed outside the picture or on the
/// border paints nothing. Pixels that no run covers count as open: when fill points are
/// printed, the board's objects under them are never in the component colour.
void flood(PaintedRows& layer, QPoint seed, QRgb border, QRgb paint) {
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= layer.width() || seed.y() >= layer.height())
        return;
    // The open runs of each row the flood reaches, found once, and which of them it took.
    struct OpenRow {
        std::vector<PixelRun> runs;
        std::vector<uint8_t> taken;
    };
    std::unordered_map<int32_t, OpenRow> rows;
    const auto openRow = [&](int32_t y) -> OpenRow& {
        const auto [it, added] = rows.try_emplace(y);
        if (added) {
            layer.runsNotOf(y, border, it->second.runs);
            it->second.taken.assign(it->second.runs.size(), 0);
        }
        return it->second;
    };
    const auto firstReaching = [](const std::vector<PixelRun>& runs, int32_t x) {
        return std::lower_bound(runs.begin(), runs.end(), x,
                                [](const PixelRun& r, int32_t v) { return r.right <= v; });
    };
    OpenRow& first = openRow(seed.y());
    const auto start = firstReaching(first.runs, seed.x());
    if (start == first.runs.end() || start->left > seed.x()) return;  // on the border
    struct Found {
        int32_t y, left, right;
    };
    std::vector<Found> region, pending{{seed.y(), start->left, start->right}};
    first.taken[std::size_t(start - first.runs.begin())] = 1;
    while (!pending.empty()) {
        const Found f = pending.back();
        pending.pop_back();
        region.push_back(f);
        for (const int32_t y : {f.y - 1, f.y + 1}) {
            if (y < 0 || y >= layer.height()) continue;
            OpenRow& row = openRow(y);
            for (auto it = firstReaching(row.runs, f.left);
                 it != row.runs.end() && it->left < f.right; ++it) {
                uint8_t& taken = row.taken[std::size_t(it - row.runs.begin())];
                if (taken) continue;
                taken = 1;
                pending.push_back({y, it->left, it->right});
            }
        }
    }
    for (const Found& f : region) layer.paint(f.y, f.left, f.right, paint);
}

/// Draws what `draw` draws (canvas points being picture pixels) inside the box, a band of rows
/// at a time on a window of the box's width cleared to kUntouched, and sets every pixel it
/// drew in both pictures to the colour it drew there. The box must hold every pixel drawn.
template <typename Draw>
void drawOver(const QRect& box, PaintedRows& full, PaintedRows& bare, Draw&& draw) {
    const QRect area = box & QRect(0, 0, full.width(), full.height());
    if (area.isEmpty()) return;
    const int w = area.width();
    const int rows = bandRowsFor(w);
    QImage window = bandImage(w, std::min(rows, area.height()), kUntouched);
    Canvas canvas(window, QPoint(0, 0), QSize(full.width(), full.height()));
    const QRgb untouched = kUntouched & kRgbMask;
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        const int bottom = std::min(area.bottom() + 1, top + rows);
        canvas.setGeometry(QPoint(-area.left(), -top), QSize(full.width(), full.height()));
        draw(canvas);
        for (int y = top; y < bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(window.scanLine(y - top));
            int x = 0;
            while (x < w) {
                x = static_cast<int>(ScanRowRight(row, x, w, untouched, false));
                if (x >= w) break;
                const QRgb rgb = row[x] & kRgbMask;
                int end = x + 1;
                while (end < w && (row[end] & kRgbMask) == rgb) ++end;
                full.paint(y, area.left() + x, area.left() + end, rgb);
                bare.paint(y, area.left() + x, area.left() + end, rgb);
                x = end;
            }
        }
        window.fill(kUntouched);
    }
}

/// The pad centres and fill points of a shape walk.
class ShapePoints final : public ShapeSink {
public:
    std::vector<QPoint> padCentres, fillPoints;

    void pad(QPoint c, int32_t) override { padCentres.push_back(c); }
    void rectangle(QPoint, QPoint) override {}
    void ellipse(QPoint, QPoint) override {}
    void arc(QPoint, QPoint, QPoint, QPoint) override {}
    void line(QPoint, QPoint) override {}
    void fillPoint(QPoint p) override { fillPoints.push_back(p); }
};

/// Whether any component the picture draws has fill points that it floods: a writer of the
/// board walk that visits the components.
class FillPointSearch final : public BoardWriter {
public:
    FillPointSearch(const BoardRect& rect, double s) : rect_(rect), s_(s) {}

    bool any = false;

    bool visits(ObjectKind kind) const override { return kind == ObjectKind::Component; }
    void component(int, const BoardComponent& c, const CompShape& shape) override {
        const int64_t ax = PictureCoordinate(c.x, rect_.x1, s_);
        const int64_t ay = PictureCoordinate(c.y, rect_.y1, s_);
        if (std::abs(ax) >= kFarAnchor || std::abs(ay) >= kFarAnchor) return;
        any = any || shape.fillPoints.count > 0;
    }

private:
    const BoardRect& rect_;
    double s_;
};

bool anyFillPoints(const BoardModel& board, const ComponentState& components, double s,
                   WhatToPrint what) {
    if (what == WhatToPrint::BoardOnly) return false;  // only the pads are printed
    FillPointSearch search(board.boardRect, s);
    ComponentShapes shapes(components.library);
    VisitBoard(board, shapes, search);
    return search.any;
}

/// The components drawn over the board in table order, each one's outlines and pads and then
/// its fill points' floods (the component colour in the full picture, white in the one
/// without fills), then the corner marks: a writer of the board walk that visits the
/// components.
class ComponentPaint final : public BoardWriter {
public:
    ComponentPaint(const BoardRect& rect, uint8_t componentWidth,
                   double s, WhatToPrint what, const PrintPalette& palette, PaintedRows& full,
                   PaintedRows& bare)
        : rect_(rect),
          componentWidth_(componentWidth),
          s_(s),
          full_(full),
          bare_(bare),
          component_(rgbOf(palette.component)),
          white_(rgbOf(kWhite)) {
        style_.padColor = palette.pad;
        style_.outlineColor = palette.component;
        style_.fillColor = palette.component;
        style_.fillBorder = palette.component;
        style_.outlineWidth = componentWidth;
        style_.padHoleRadius = RoundHalfEven(s);
        style_.padHoleColor = kWhite;
        style_.padsOnly = what == WhatToPrint::BoardOnly;
    }

    bool visits(ObjectKind kind) const override { return kind == ObjectKind::Component; }

    void component(int, const BoardComponent& c, const CompShape& shape) override {
        const int32_t ax = PictureCoordinate(c.x, rect_.x1, s_),
                      ay = PictureCoordinate(c.y, rect_.y1, s_);
        if (std::abs(int64_t{ax}) >= kFarAnchor || std::abs(int64_t{ay}) >= kFarAnchor) return;
        const ShapeTransform t = ShapeTransform::forPrinter(c.orientation(), s_, ax, ay);
        const int32_t hole = *style_.padHoleRadius;
        // The outlines and pads first; the fill points flood once they are drawn.
        CompShape outlines = shape;
        outlines.fillPoints.count = 0;
        ShapePoints points;
        WalkShape(shape, t, points, style_.padsOnly);
        QRect box = ShapeOutlineReach(outlines, t, componentWidth_);
        for (const QPoint& p : points.padCentres) {
            box |= QRect(p.x() - hole - 1, p.y() - hole - 1, 2 * hole + 3, 2 * hole + 3);
        }
        drawOver(box, full_, bare_,
                 [&](Canvas& canvas) { DrawShape(canvas, outlines, t, style_); });
        for (const QPoint& p : points.fillPoints) {
            flood(full_, p, component_, component_);
            flood(bare_, p, component_, white_);
        }
    }

    /// The corner marks, drawn over the box around each corner.
    void finish() override {
        const double s = s_;
        const int32_t pen = RoundHalfEven(s * kCornerMarkWidth);
        const int32_t l = RoundHalfEven(s * kBoardMargin), t = l;
        const int32_t r = RoundHalfEven(s * double(int64_t{rect_.x2} - rect_.x1 + kBoardMargin));
        const int32_t b = RoundHalfEven(s * double(int64_t{rect_.y2} - rect_.y1 + kBoardMargin));
        const auto marks = [&](Canvas& canvas) { DrawCornerMarks(canvas, l, t, r, b, pen, kBlack); };
        const int32_t reach = kCornerMarkLength + pen + 2;
        for (const QPoint corner : {QPoint(l, t), QPoint(l, b), QPoint(r, t), QPoint(r, b)}) {
            drawOver(QRect(corner.x() - reach, corner.y() - reach, 2 * reach + 1, 2 * reach + 1),
                     full_, bare_, marks);
        }
    }

private:
    const BoardRect& rect_;
    uint8_t componentWidth_;
    double s_;
    PaintedRows& full_;
    PaintedRows& bare_;
    QRgb component_, white_;
    ShapeStyle style_;
};

void drawComponentsAndMarks(const BoardModel& board, const ComponentState& components,
                            uint8_t componentWidth, double s, WhatToPrint what,
                            const PrintPalette& palette, PaintedRows& full, PaintedRows& bare) {
    ComponentPaint paint(board.boardRect, componentWidth, s, what, palette, full,
                         bare);
    ComponentShapes shapes(components.library);
    VisitBoard(board, shapes, paint);
}

/// Walks one row's runs from the left: whether x lies in one, and where that may change.
class RunWalk {
public:
    explicit RunWalk(std::span<const PixelRun> runs) : runs_(runs) {}
    bool at(int32_t x) {
        while (i_ < runs_.size() && runs_[i_].right <= x) ++i_;
        return i_ < runs_.size() && runs_[i_].left <= x;
    }
    /// After at(x): the next x at which that may change.
    int32_t next(int32_t x) const {
        if (i_ >= runs_.size()) return std::numeric_limits<int32_t>::max();
        return runs_[i_].left > x ? runs_[i_].left : runs_[i_].right;
    }

private:
    std::span<const PixelRun> runs_;
    std::size_t i_ = 0;
};

/// The same over a row of coloured runs: the colour at x, kNoColour between runs.
class PaintWalk {
public:
    explicit PaintWalk(const std::vector<PaintedRows::Run>& runs) : runs_(runs) {}
    QRgb at(int32_t x) {
        while (i_ < runs_.size() && runs_[i_].right <= x) ++i_;
        return i_ < runs_.size() && runs_[i_].left <= x ? runs_[i_].rgb : kNoColour;
    }
    int32_t next(int32_t x) const {
        if (i_ >= runs_.size()) return std::numeric_limits<int32_t>::max();
        return runs_[i_].left > x ? runs_[i_].left : runs_[i_].right;
    }

private:
    const std::vector<PaintedRows::Run>& runs_;
    std::size_t i_ = 0;
};

}  // namespace

FillAreasResult FindFillAreas(const BoardModel& board, const ComponentState& components,
                              uint8_t componentWidth, double s, WhatToPrint what) {
    const PictureSize size = BoardPictureSize(board.boardRect, s);
    FillAreasResult result;
    const bool boardFills = what != WhatToPrint::ComponentsOnly && board.fillCount > 0;
    const bool fillPoints = anyFillPoints(board, components, s, what);
    if (size.width <= 0 || size.height <= 0 || (!boardFills && !fillPoints)) {
        // Both pictures are the same: nothing is filled.
        result.areas = FillAreas{PixelRuns(static_cast<int>(std::max<int64_t>(size.width, 0))),
                                 PixelRuns(static_cast<int>(std::max<int64_t>(size.width, 0)))};
        return result;
    }
    if (size.width > kMaxSide || size.height > kMaxSide || size.pixels() > kMaxFillRasterPixels) {
        result.error = QStringLiteral(
                           "The board's fills would be found on a raster of %1 x %2 pixels (%3 "
                           "megapixels), more than the %4 megapixels that can be worked through.")
                           .arg(size.width)
                           .arg(size.height)
                           .arg(double(size.width) * double(size.height) / 1e6, 0, 'f', 0)
                           .arg(kMaxFillRasterPixels / 1'000'000);
        return result;
    }
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    try {
        const PrintPalette palette = PrintPaletteFor(what);
        // The board's objects are in the track colour or white; the fills flood the rest.
        PixelRuns track(w), flooded(w);
        if (what != WhatToPrint::ComponentsOnly) {
            track = trackColourPixels(board, s, palette, w, h);
            if (boardFills) {
                std::vector<QPoint> seeds;
                for (int i = 1; i <= board.fillCount; ++i) {
                    seeds.emplace_back(PictureCoordinate(board.fills[i].x, board.boardRect.x1, s),
                                       PictureCoordinate(board.fills[i].y, board.boardRect.y1, s));
                }
                flooded = FloodRuns(track, seeds);
            }
        }
        PaintedRows full(w, h), bare(w, h);
        drawComponentsAndMarks(board, components, componentWidth, s, what, palette, full, bare);

        // Each pixel's colour in either picture: a component's or mark's where one set it,
        // else the fill's where a fill flooded (the full picture only), else the board's.
        const QRgb trackRgb = rgbOf(palette.track), fillRgb = rgbOf(palette.fill);
        const QRgb white = rgbOf(kWhite), component = rgbOf(palette.component);
        const bool componentColour = what != WhatToPrint::BoardOnly;
        FillAreas areas{PixelRuns(w), PixelRuns(w)};
        for (int y = 0; y < h; ++y) {
            const std::span<const PixelRun> floodedRow = flooded.row(y);
            if (!floodedRow.empty() || !full.row(y).empty() || !bare.row(y).empty()) {
                RunWalk inTrack(track.row(y)), inFill(floodedRow);
                PaintWalk fullPaint(full.row(y)), barePaint(bare.row(y));
                for (int32_t x = 0; x < w;) {
                    const QRgb under = inTrack.at(x) ? trackRgb : white;
                    const bool filled = inFill.at(x);
                    const QRgb fullSet = fullPaint.at(x), bareSet = barePaint.at(x);
                    const int32_t next =
                        std::min({inTrack.next(x), inFill.next(x), fullPaint.next(x),
                                  barePaint.next(x), int32_t{w}});
                    const QRgb inFull = fullSet != kNoColour ? fullSet : filled ? fillRgb : under;
                    const QRgb inBare = bareSet != kNoColour ? bareSet : under;
                    if (inFull != inBare) {
                        (componentColour && inFull == component ? areas.componentFills
                                                                : areas.boardFills)
                            .add(x, next);
                    }
                    x = next;
                }
            }
            areas.boardFills.endRow();
            areas.componentFills.endRow();
        }
        result.areas = std::move(areas);
    } catch (const BandMemory& band) {
        result.error =
            QStringLiteral("Not enough memory for a band of %1 x %2 pixels of the board picture")
                .arg(band.width)
                .arg(band.rows);
    } catch (const std::bad_alloc&) {
        result.error =
            QStringLiteral(
                "Not enough memory for the fill areas of a board picture of %1 x %2 pixels")
                .arg(size.width)
                .arg(size.height);
    }
    return result;
}

QPainterPath RunRectanglesPath(const PixelRuns& runs) {
    struct Open {
        int32_t x, width, top;
    };
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::vector<Open> open, next;
    const int h = runs.height();
    for (int y = 0; y <= h; ++y) {
        next.clear();
        std::size_t k = 0;
        for (const PixelRun& run : runs.row(y)) {
            while (k < open.size() && open[k].x < run.left) {
                const Open& o = open[k++];
                path.addRect(o.x, o.top, o.width, y - o.top);
            }
            if (k < open.size() && open[k].x == run.left && open[k].width == run.right - run.left) {
                next.push_back(open[k++]);
            } else {
                next.push_back({run.left, run.right - run.left, y});
            }
        }
        while (k < open.size()) {
            const Open& o = open[k++];
            path.addRect(o.x, o.top, o.width, y - o.top);
        }
        open.swap(next);
    }
    return path;
}

}  // namespace veltrona

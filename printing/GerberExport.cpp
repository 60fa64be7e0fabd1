#include "printing/GerberExport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

#include "components/ShapeDrawing.h"
#include "platform/BinaryFile.h"
#include "platform/Canvas.h"
#include "printing/BoardPicture.h"
#include "printing/DrillExport.h"
#include "printing/PixelOutline.h"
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

QByteArray mmText(int64_t nm) {
    char text[40];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(nm / 1000000),
                  static_cast<long long>(nm % 1000000));
    return QByteArray(text);
}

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

/// One Gerber file being written: the header with its attributes, apertures defined on first
/// use, and the drawing operations in file coordinates.
class GerberStream {
public:
    GerberStream(const QByteArray& version, const QByteArray& fileFunction) {
        // The attributes are written in their comment form ("G04 #@! ..."), which readers of
        // attributes take as the extended commands and older readers pass over in silence.
        out_ += "G04 Veltrona " + version + "*\n";
        out_ += "G04 #@! TF.GenerationSoftware,Veltrona,Veltrona," + version + "*\n";
        out_ += "G04 #@! TF.SameCoordinates*\n";
        out_ += "G04 #@! TF.FileFunction," + fileFunction + "*\n";
        out_ += "G04 #@! TF.FilePolarity,Positive*\n";
        out_ += "%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\nG01*\n";
    }

    /// Selects the round aperture of this diameter and function, defining it when new.
    void useCircle(const char* function, int64_t diameterNm) {
        const auto key = std::make_pair(QByteArray(function), diameterNm);
        auto it = apertures_.find(key);
        if (it == apertures_.end()) {
            const int code = 10 + static_cast<int>(apertures_.size());
            it = apertures_.emplace(key, code).first;
            out_ += "G04 #@! TA.AperFunction," + key.first + "*\n";
            out_ += "%ADD" + QByteArray::number(code) + "C," + mmText(diameterNm) + "*%\n";
            out_ += "G04 #@! TD*\n";
        }
        if (it->second != current_) {
            current_ = it->second;
            out_ += "D" + QByteArray::number(current_) + "*\n";
        }
    }
    void polarity(bool dark) {
        if (dark == dark_) return;
        dark_ = dark;
        out_ += dark ? "%LPD*%\n" : "%LPC*%\n";
    }
    void move(int64_t x, int64_t y) { op(x, y, "D02*\n"); }
    void draw(int64_t x, int64_t y) { op(x, y, "D01*\n"); }
    void flash(int64_t x, int64_t y) { op(x, y, "D03*\n"); }
    void stroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        if (x1 == x2 && y1 == y2) {
            flash(x1, y1);
            return;
        }
        move(x1, y1);
        draw(x2, y2);
    }
    void beginRegion() { out_ += "G36*\n"; }
    void endRegion() { out_ += "G37*\n"; }

    QByteArray finish() {
        out_ += "M02*\n";
        return std::move(out_);
    }

private:
    void op(int64_t x, int64_t y, const char* code) {
        char text[64];
        const int n = std::snprintf(text, sizeof text, "X%lldY%lld%s", static_cast<long long>(x),
                                    static_cast<long long>(y), code);
        out_.append(text, n);
    }

    QByteArray out_;
    std::map<std::pair<QByteArray, int64_t>, int> apertures_;
    int current_ = 0;
    bool dark_ = true;
};

/// A window of the export raster: the print picture's grid at kExportRasterScale dots per
/// board unit, its image pixel (0, 0) being picture pixel (left, top).
struct ExportRaster {
    QImage image;
    double s = kExportRasterScale;
    int32_t left = 0, top = 0;  ///< Picture pixel of image pixel (0, 0).
    const BoardRect* rect = nullptr;

    ExportRaster(const BoardRect& r, int32_t windowLeft, int32_t windowTop, int64_t w, int64_t h)
        : left(windowLeft), top(windowTop), rect(&r) {
        if (w <= 0 || h <= 0) w = h = 1;
        if (w * h > kMaxBoardPicturePixels) {
            throw IoError("The board is too large to work out its fills and texts at 1000 dots "
                          "per inch");
        }
        image = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
        if (image.isNull()) throw IoError("Not enough memory to work out the fills and texts");
        image.fill(ResolveColor(kWhite));
    }
    /// The whole board: 2 board units beyond the outline on every side.
    static ExportRaster WholeBoard(const BoardRect& r) {
        return ExportRaster(r, 0, 0, int64_t{std::abs(r.x2 - r.x1) + 4} * kExportRasterScale,
                            int64_t{std::abs(r.y2 - r.y1) + 4} * kExportRasterScale);
    }

    int32_t px(int16_t x) const { return PictureCoordinate(x, rect->x1, s) - left; }
    int32_t py(int16_t y) const { return PictureCoordinate(y, rect->y1, s) - top; }

    /// Writes the traced areas of a mask as regions, level by level: even levels dark, odd
    /// levels (holes) clear, so that nothing drawn before the regions is cleared.
    void writeRegions(PixelMask mask, GerberStream& gerber) const {
        std::vector<OutlineLoop> loops = TracePixelOutlines(std::move(mask));
        std::stable_sort(loops.begin(), loops.end(),
                         [](const OutlineLoop& a, const OutlineLoop& b) { return a.level < b.level; });
        const FileCoordinates file(*rect);
        const double originX = rect->x1 - 2.0 + left / s, originY = rect->y1 - 2.0 + top / s;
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

/// Where the print writes a text on the picture's grid, and the box it may cover.
struct TextPlacement {
    QString text;
    QString font;
    int points = 0;
    uint8_t style = 0;
    int32_t x = 0, y = 0;  ///< Picture pixels of the text's top-left corner.
    QRect box;             ///< Picture pixels the glyphs may reach (overhangs included).
};

std::vector<TextPlacement> placeTexts(const BoardModel& board, double s) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas measure(scratch, QPoint(0, 0), scratch.size());
    std::vector<TextPlacement> placed;
    for (int i = 1; i <= board.textCount; ++i) {
        const TextRec& t = board.texts[i];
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
        placed.push_back(p);
    }
    return placed;
}

/// Draws the texts as the print does, in black.
void drawTexts(Canvas& canvas, const ExportRaster& raster, const std::vector<TextPlacement>& texts) {
    for (const TextPlacement& t : texts) {
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.setFont(t.font, t.points, t.style);
        canvas.setFontColor(kBlack);
        canvas.textOut(t.x - raster.left, t.y - raster.top, t.text);
    }
}

/// The copper areas: the texts' pixels, and the pixels every fill floods, cut to the board
/// outline and grown up to kFillOverlapPixels into the copper around them.
void writeCopperAreas(const BoardModel& board, GerberStream& gerber) {
    if (board.textCount == 0 && board.fillCount == 0) return;
    const double s = kExportRasterScale;
    const std::vector<TextPlacement> texts = placeTexts(board, s);
    const BoardRect& r = board.boardRect;
    std::optional<ExportRaster> window;
    if (board.fillCount > 0) {
        window.emplace(ExportRaster::WholeBoard(r));
    } else {
        QRect all;
        for (const TextPlacement& t : texts) all |= t.box;
        window.emplace(r, all.left(), all.top(), all.width(), all.height());
    }
    ExportRaster& raster = *window;
    Canvas canvas(raster.image, QPoint(0, 0), raster.image.size());
    const int w = raster.image.width(), h = raster.image.height();
    PixelMask mask(w, h);
    const QRgb black = ResolveColor(kBlack);

    drawTexts(canvas, raster, texts);
    for (const TextPlacement& t : texts) {
        const QRect box = t.box.translated(-raster.left, -raster.top) & QRect(0, 0, w, h);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(raster.image.constScanLine(y));
            for (int x = box.left(); x <= box.right(); ++x) {
                if (row[x] == black) mask.bits[static_cast<std::size_t>(y) * w + x] = 1;
            }
        }
    }
    if (board.fillCount > 0) {
        const PrintPalette palette = PrintPaletteFor(WhatToPrint::BoardOnly);
        DrawPictureTracks(canvas, board, s, palette);
        DrawPicturePads(canvas, board, s, palette);
        DrawPictureVias(canvas, board, s, palette);
        PrintPalette flood = palette;
        flood.fill = kFloodMark;
        DrawPictureFills(canvas, board, s, flood);
        // Flooded pixels inside the outline, and copper pixels within kFillOverlapPixels
        // steps of them (the diamond of that radius): per row, whether a flooded pixel lies
        // within 0, 1 or 2 columns, kept for the five rows around the one being marked.
        static_assert(kFillOverlapPixels == 2);
        const QRgb mark = ResolveColor(kFloodMark);
        const int x0 = std::max(0, raster.px(std::min(r.x1, r.x2)));
        const int x1 = std::min(w, raster.px(std::max(r.x1, r.x2)));
        const int y0 = std::max(0, raster.py(std::min(r.y1, r.y2)));
        const int y1 = std::min(h, raster.py(std::max(r.y1, r.y2)));
        const auto* pixels = reinterpret_cast<const QRgb*>(raster.image.constBits());
        const std::size_t stride = static_cast<std::size_t>(raster.image.bytesPerLine()) / sizeof(QRgb);
        // reach[k][row % 5][x]: a flooded pixel inside the outline within k columns of x.
        std::vector<uint8_t> reach[3];
        for (auto& r3 : reach) r3.assign(static_cast<std::size_t>(5) * w, 0);
        const auto fillReach = [&](int y) {
            uint8_t* r0 = reach[0].data() + static_cast<std::size_t>(y % 5) * w;
            uint8_t* r1 = reach[1].data() + static_cast<std::size_t>(y % 5) * w;
            uint8_t* r2 = reach[2].data() + static_cast<std::size_t>(y % 5) * w;
            std::fill(r0, r0 + w, 0);
            if (y >= y0 && y < y1) {
                const QRgb* row = pixels + static_cast<std::size_t>(y) * stride;
                for (int x = x0; x < x1; ++x) r0[x] = row[x] == mark;
            }
            for (int x = 0; x < w; ++x) {
                r1[x] = r0[x] | (x > 0 ? r0[x - 1] : 0) | (x + 1 < w ? r0[x + 1] : 0);
            }
            for (int x = 0; x < w; ++x) {
                r2[x] = r1[x] | (x > 1 ? r0[x - 2] : 0) | (x + 2 < w ? r0[x + 2] : 0);
            }
        };
        const std::vector<uint8_t> none(static_cast<std::size_t>(w), 0);
        const auto rowOf = [&](int k, int y) {
            return y < 0 || y >= h ? none.data() : reach[k].data() + static_cast<std::size_t>(y % 5) * w;
        };
        for (int y = 0; y < std::min(h, 2); ++y) fillReach(y);
        for (int y = 0; y < h; ++y) {
            if (y + 2 < h) fillReach(y + 2);
            const QRgb* row = pixels + static_cast<std::size_t>(y) * stride;
            uint8_t* bits = mask.bits.data() + static_cast<std::size_t>(y) * w;
            const uint8_t *here = rowOf(0, y), *near2 = rowOf(2, y), *up1 = rowOf(1, y - 1),
                          *down1 = rowOf(1, y + 1), *up2 = rowOf(0, y - 2), *down2 = rowOf(0, y + 2);
            for (int x = 0; x < w; ++x) {
                const bool near = near2[x] | up1[x] | down1[x] | up2[x] | down2[x];
                bits[x] |= here[x] | (near && row[x] == black);
            }
        }
    }
    raster.writeRegions(std::move(mask), gerber);
}

void writeCopper(const BoardModel& board, const std::vector<PlacedPad>& componentPads,
                 GerberStream& gerber) {
    const FileCoordinates file(board.boardRect);
    writeCopperAreas(board, gerber);
    for (int i = 1; i <= board.trackCount; ++i) {
        const TrackRec& t = board.tracks[i];
        gerber.useCircle("Conductor", t.width == 0 ? kHairlineNm : t.width * kUnitNm);
        gerber.stroke(file.x(t.x1), file.y(t.y1), file.x(t.x2), file.y(t.y2));
    }
    for (int i = 1; i <= board.padCount; ++i) {
        const PadRec& p = board.pads[i];
        if (p.size == 0) continue;
        gerber.useCircle("ComponentPad", 2 * p.size * kUnitNm);
        gerber.flash(file.x(p.x), file.y(p.y));
    }
    for (int i = 1; i <= board.viaCount; ++i) {
        const ViaRec& v = board.vias[i];
        if (v.size == 0) continue;
        gerber.useCircle("ViaPad", 2 * v.size * kUnitNm);
        gerber.flash(file.x(v.x), file.y(v.y));
    }
    for (const PlacedPad& p : componentPads) {
        if (p.radius <= 0) continue;
        gerber.useCircle("ComponentPad", 2 * p.radius * kUnitNm);
        gerber.flash(file.x(p.x), file.y(p.y));
    }
}

/// Strokes a component's outlines in board units; the ellipses and arcs as short chords.
class SilkscreenSink final : public ShapeSink {
public:
    SilkscreenSink(GerberStream& gerber, const FileCoordinates& file) : gerber_(gerber), file_(file) {}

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

    GerberStream& gerber_;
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

void writeSilkscreen(const BoardModel& board, const ComponentLibrary& library, uint8_t width,
                     GerberStream& gerber) {
    auto scratch = std::make_unique<ComponentLibrary>(library);
    auto shape = std::make_unique<CompShape>();
    bool anyFillPoint = false;
    for (int i = 1; i <= board.compCount && !anyFillPoint; ++i) {
        LoadComponentShape(*scratch, *shape, board.comps[i].name.view());
        anyFillPoint = shape->fillPoints.count > 0;
    }
    if (anyFillPoint) {
        // The areas the fill points flood, as "Components only" prints them: the pads white,
        // the outlines at the print's pen, the floods in a colour of their own; each component
        // on a raster of its own box.
        const double s = kExportRasterScale;
        const PrintPalette palette = PrintPaletteFor(WhatToPrint::ComponentsOnly);
        ShapeStyle style;
        style.padColor = palette.pad;
        style.outlineColor = palette.component;
        style.fillColor = kFloodMark;
        style.fillBorder = palette.component;
        style.outlineWidth = width;
        style.padHoleRadius = RoundHalfEven(s);
        style.padHoleColor = kWhite;
        for (int i = 1; i <= board.compCount; ++i) {
            const CompRec& c = board.comps[i];
            LoadComponentShape(*scratch, *shape, c.name.view());
            if (shape->fillPoints.count == 0) continue;
            const int32_t ax = PictureCoordinate(c.x, board.boardRect.x1, s);
            const int32_t ay = PictureCoordinate(c.y, board.boardRect.y1, s);
            BoxSink box;
            WalkShape(*shape, ShapeTransform::forPrinter(c.orientation(), s, ax, ay), box);
            const QRect area = box.box.adjusted(-4 * int(s), -4 * int(s), 4 * int(s), 4 * int(s));
            ExportRaster raster(board.boardRect, area.left(), area.top(), area.width(), area.height());
            Canvas canvas(raster.image, QPoint(0, 0), raster.image.size());
            DrawShape(canvas, *shape,
                      ShapeTransform::forPrinter(c.orientation(), s, ax - area.left(), ay - area.top()),
                      style);
            PixelMask mask(raster.image.width(), raster.image.height());
            const QRgb mark = ResolveColor(kFloodMark);
            for (int y = 0; y < mask.height; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(raster.image.constScanLine(y));
                for (int x = 0; x < mask.width; ++x) {
                    if (row[x] == mark) mask.set(x, y);
                }
            }
            raster.writeRegions(std::move(mask), gerber);
        }
    }
    const FileCoordinates file(board.boardRect);
    gerber.useCircle("Other,Outline", width * kUnitNm);
    SilkscreenSink sink(gerber, file);
    for (int i = 1; i <= board.compCount; ++i) {
        const CompRec& c = board.comps[i];
        LoadComponentShape(*scratch, *shape, c.name.view());
        WalkShape(*shape, ShapeTransform::forZoom(c.orientation(), 1, c.x, c.y), sink);
    }
}

void writeOutline(const BoardRect& r, GerberStream& gerber) {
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

    GerberStream copper(version, copperTop ? "Copper,L1,Top" : "Copper,L1,Bot");
    writeCopper(board, PlacedComponentPads(board, library), copper);
    files.copper = copper.finish();

    GerberStream silkscreen(version, copperTop ? "Legend,Bot" : "Legend,Top");
    writeSilkscreen(board, library, options.componentWidth, silkscreen);
    files.silkscreen = silkscreen.finish();

    GerberStream outline(version, "Profile,NP");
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
    std::vector<std::unique_ptr<BinaryWriter>> writers;
    for (int i = 0; i < names.size(); ++i) {
        paths << QDir(folder).filePath(names[i]);
        writers.push_back(std::make_unique<BinaryWriter>(paths.back()));
        writers.back()->write(contents[i]->constData(), static_cast<std::size_t>(contents[i]->size()));
    }
    for (auto& writer : writers) writer->commit();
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

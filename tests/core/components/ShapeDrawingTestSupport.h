// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixtures shared by the shape drawing, renderer and Select component tests: a program state
// with a real work-space surface, small shapes built in place, small library files, and
// pixel measurements.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "components/ComponentLibrary.h"
#include "workspace/Grid.h"
#include "app/EditorState.h"

namespace veltrona::testing {

/// A state with its defaults, a main-window surface large enough for the whole 550 x 361
/// work space, and the work space cleared in the Board colour.
inline std::unique_ptr<EditorState> makeDrawingState() {
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    state->surface.setClientSize(QSize(700, 480));
    ClearWorkSpace(state->workSpaceDrawing());
    return state;
}

/// The colour a pixel reads back as after drawing with `color` (system colours resolved).
inline Color drawnAs(Color color) {
    return ColorFromRgb(ResolveColor(color));
}

// Shapes built directly in the buffer.
inline void addPad(CompShape& s, int16_t x, int16_t y, int16_t radius) {
    const int i = ++s.pads.count;
    s.pads.at(0, i) = x;
    s.pads.at(1, i) = y;
    s.pads.at(2, i) = radius;
}
template <typename List>
inline void addFour(List& list, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int i = ++list.count;
    list.at(0, i) = x1;
    list.at(1, i) = y1;
    list.at(2, i) = x2;
    list.at(3, i) = y2;
}
inline void addLine(CompShape& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    addFour(s.lines, x1, y1, x2, y2);
}
inline void addRectangle(CompShape& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    addFour(s.rectangles, x1, y1, x2, y2);
}
inline void addEllipse(CompShape& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    addFour(s.ellipses, x1, y1, x2, y2);
}
inline void addArc(CompShape& s, std::array<int16_t, 8> f) {
    const int i = ++s.arcs.count;
    for (int k = 0; k < 8; ++k) s.arcs.at(k, i) = f[static_cast<std::size_t>(k)];
}
inline void addFillPoint(CompShape& s, int16_t x, int16_t y) {
    const int i = ++s.fillPoints.count;
    s.fillPoints.at(0, i) = x;
    s.fillPoints.at(1, i) = y;
}

/// Two shapes hold the same primitives (entries above the counts are ignored).
inline bool sameShape(const CompShape& a, const CompShape& b) {
    const auto same = [](const auto& p, const auto& q) {
        if (p.count != q.count) return false;
        for (std::size_t f = 0; f < p.field.size(); ++f) {
            for (int i = 1; i <= p.count; ++i) {
                if (p.at(static_cast<int>(f), i) != q.at(static_cast<int>(f), i)) return false;
            }
        }
        return true;
    };
    return same(a.pads, b.pads) && same(a.lines, b.lines) && same(a.rectangles, b.rectangles) &&
           same(a.ellipses, b.ellipses) && same(a.arcs, b.arcs) && same(a.fillPoints, b.fillPoints);
}

/// The bytes of one component's data in the library file format.
class ShapeRecords {
public:
    ShapeRecords& pad(int x, int y, int radius) {
        kind(1).word(x).word(y);
        bytes_.append(char(radius));
        return *this;
    }
    ShapeRecords& rectangle(int x1, int y1, int x2, int y2) {
        return kind(2).words({x1, y1, x2, y2});
    }
    ShapeRecords& line(int x1, int y1, int x2, int y2) { return kind(3).words({x1, y1, x2, y2}); }
    ShapeRecords& ellipse(int x1, int y1, int x2, int y2) {
        return kind(4).words({x1, y1, x2, y2});
    }
    ShapeRecords& fill(int x, int y) { return kind(6).words({x, y}); }
    const QByteArray& bytes() const { return bytes_; }

private:
    ShapeRecords& kind(int k) {
        bytes_.append(char(k));
        return *this;
    }
    ShapeRecords& word(int v) {
        bytes_.append(char(v & 0xFF));
        bytes_.append(char((v >> 8) & 0xFF));
        return *this;
    }
    ShapeRecords& words(std::initializer_list<int> values) {
        for (int v : values) word(v);
        return *this;
    }
    QByteArray bytes_;
};

/// Appends a component record to the board; returns its index.
inline int addComponent(BoardModel& b, int16_t x, int16_t y, const char* name,
                        ShapeOrientation o = {}) {
    BoardComponent& c = b.comps[++b.compCount];
    c.x = x;
    c.y = y;
    c.name = name;
    c.xFactor = o.xFactor;
    c.yFactor = o.yFactor;
    c.swapAxes = o.swapAxes;
    return b.compCount;
}

/// A whole library file: the name records in the given order, then each component's data.
inline QByteArray libraryFile(const std::vector<std::pair<std::string, ShapeRecords>>& comps) {
    QByteArray bytes;
    for (const auto& [name, records] : comps) {
        bytes.append(char(101));
        bytes.append(char(name.size()));
        bytes.append(QByteArray(name.c_str()).leftJustified(11, '\0'));
    }
    bytes.append(char(100));
    for (const auto& [name, records] : comps) {
        bytes.append(char(101));
        bytes.append(records.bytes());
        bytes.append(char(102));
    }
    return bytes;
}

/// Reads the library from a file holding `bytes`, as start-up does.
inline void readLibrary(ComponentLibrary& library, const QByteArray& bytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("board.lib"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ReadComponentLibrary(library, path);
}

/// The pixels of a canvas (or image) that have one colour.
using PixelSet = std::set<std::pair<int, int>>;
template <typename ColorAt>
PixelSet pixelsOf(int width, int height, Color color, ColorAt colorAt) {
    PixelSet set;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (colorAt(x, y) == color) set.insert({x, y});
        }
    }
    return set;
}
inline PixelSet pixelsOf(const Canvas& canvas, Color color) {
    return pixelsOf(canvas.width(), canvas.height(), color,
                    [&](int x, int y) { return canvas.pixel(x, y); });
}
inline PixelSet pixelsOf(const QImage& image, Color color) {
    return pixelsOf(image.width(), image.height(), color,
                    [&](int x, int y) { return ColorFromRgb(image.pixel(x, y)); });
}

/// The first and last pixel of the run of `color` through (x, y), along a row or a column;
/// {1, 0} (empty) when (x, y) itself has another colour.
struct Run {
    int first = 1;
    int last = 0;
    int length() const { return last - first + 1; }
};
template <typename ColorAt>
Run runThrough(int x, int y, bool alongRow, Color color, int limit, ColorAt colorAt) {
    if (colorAt(x, y) != color) return {};
    Run run{alongRow ? x : y, alongRow ? x : y};
    const auto at = [&](int v) { return alongRow ? colorAt(v, y) : colorAt(x, v); };
    while (run.first > 0 && at(run.first - 1) == color) --run.first;
    while (run.last + 1 < limit && at(run.last + 1) == color) ++run.last;
    return run;
}
inline Run rowRun(const Canvas& canvas, int x, int y, Color color) {
    return runThrough(x, y, true, color, canvas.width(),
                      [&](int px, int py) { return canvas.pixel(px, py); });
}
inline Run columnRun(const Canvas& canvas, int x, int y, Color color) {
    return runThrough(x, y, false, color, canvas.height(),
                      [&](int px, int py) { return canvas.pixel(px, py); });
}

/// Expects a filled disc of `color` centred on (cx, cy) with radius r, as an ellipse in the
/// box (cx - r, cy - r) .. (cx + r, cy + r) covers it: the runs through the centre are
/// 2r - 1 or 2r pixels long and centred on the box.
inline void expectDisc(const Canvas& canvas, int cx, int cy, int r, Color color) {
    const Run row = rowRun(canvas, cx, cy, color);
    const Run column = columnRun(canvas, cx, cy, color);
    for (const Run& run : {row, column}) {
        EXPECT_GE(run.length(), 2 * r - 1) << "disc at " << cx << "," << cy << " radius " << r;
        EXPECT_LE(run.length(), 2 * r);
    }
    EXPECT_NEAR(row.first + row.last, 2 * cx - 1, 1);
    EXPECT_NEAR(column.first + column.last, 2 * cy - 1, 1);
}

}  // namespace veltrona::testing

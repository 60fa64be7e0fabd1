// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small fixtures for the canvas pixel tests: images, pictures as text, pixel sets.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Color.h"

namespace veltrona::canvastest {

inline constexpr Color kBg = 0x00FFFFFF;    // white background
inline constexpr Color kPen = 0x00000000;   // black pen
inline constexpr Color kFill = 0x0000FF00;  // green brush

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

inline QImage makeImage(int w, int h, Color fill = kBg) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ResolveColor(fill));
    return image;
}

/// A deterministic, non-uniform background: every pixel differs from its neighbours.
inline QImage noiseImage(int w, int h, uint32_t seed = 12345) {
    QImage image(w, h, QImage::Format_RGB32);
    uint32_t v = seed;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (v >> 8);
        }
    }
    return image;
}

inline QRgb rgbAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0x00FFFFFFu;
}

/// The pixels of the image (in image coordinates) that differ from `bg`.
inline PixelSet changed(const QImage& image, Color bg = kBg) {
    PixelSet set;
    const QRgb b = ResolveColor(bg) & 0x00FFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (rgbAt(image, x, y) != b) set.insert({x, y});
        }
    }
    return set;
}

/// The pixels of the image that have exactly colour c.
inline PixelSet ofColor(const QImage& image, Color c) {
    PixelSet set;
    const QRgb want = ResolveColor(c) & 0x00FFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (rgbAt(image, x, y) == want) set.insert({x, y});
        }
    }
    return set;
}

/// The pixels that differ between two images of the same size.
inline PixelSet difference(const QImage& a, const QImage& b) {
    PixelSet set;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (rgbAt(a, x, y) != rgbAt(b, x, y)) set.insert({x, y});
        }
    }
    return set;
}

/// A picture of an area as text, one line per row: '.' background, '#' pen colour, 'o' brush
/// colour, '?' anything else.
inline std::string picture(const QImage& image, QRect area, Color pen = kPen, Color brush = kFill,
                           Color bg = kBg) {
    std::string out;
    const QRgb p = ResolveColor(pen) & 0x00FFFFFFu;
    const QRgb f = ResolveColor(brush) & 0x00FFFFFFu;
    const QRgb b = ResolveColor(bg) & 0x00FFFFFFu;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb v = rgbAt(image, x, y);
            out += v == p ? '#' : v == f ? 'o' : v == b ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

/// Joins picture lines given one per argument.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

inline PixelSet shifted(const PixelSet& set, int dx, int dy) {
    PixelSet out;
    for (const auto& [x, y] : set) out.insert({x + dx, y + dy});
    return out;
}

/// Whether a pixel set is 8-connected.
inline bool eightConnected(const PixelSet& set) {
    if (set.empty()) return true;
    PixelSet seen{*set.begin()};
    std::vector<Pixel> stack{*set.begin()};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel n{x + dx, y + dy};
                if (set.count(n) != 0 && seen.insert(n).second) stack.push_back(n);
            }
        }
    }
    return seen.size() == set.size();
}

/// A drawing operation of a table of cases: its name and what it draws.
struct CanvasOperation {
    std::string name;
    std::function<void(Canvas&)> draw;
};

/// The strokes and shapes, with every pen width, style and brush that matters, that the pen
/// mode properties are checked over. Each draws something inside a 60 x 40 canvas; pen and
/// brush colours are the caller's.
inline std::vector<CanvasOperation> strokeAndShapeOperations() {
    auto dash = [](Canvas& c) { c.setPenStyle(PenStyle::Dash); };
    auto clear = [](Canvas& c) { c.setBrushStyle(BrushStyle::Clear); };
    return {
        {"thin line", [](Canvas& c) { c.line(3, 4, 50, 33); }},
        {"steep line", [](Canvas& c) { c.line(40, 2, 31, 37); }},
        {"dashed line",
         [=](Canvas& c) {
             dash(c);
             c.line(1, 30, 58, 2);
         }},
        {"wide line",
         [](Canvas& c) {
             c.setPenWidth(5);
             c.line(3, 4, 50, 33);
         }},
        {"wide even line",
         [](Canvas& c) {
             c.setPenWidth(8);
             c.line(50, 6, 9, 30);
         }},
        {"wide dashed line",
         [=](Canvas& c) {
             dash(c);
             c.setPenWidth(3);
             c.line(2, 20, 55, 21);
         }},
        {"dot",
         [](Canvas& c) {
             c.setPenWidth(6);
             c.line(20, 20, 20, 20);
         }},
        {"polyline",
         [](Canvas& c) {
             c.moveTo(5, 5);
             c.lineTo(40, 5);
             c.lineTo(40, 30);
             c.lineTo(5, 5);
         }},
        {"rectangle", [](Canvas& c) { c.rectangle(4, 3, 44, 30); }},
        {"clear rectangle",
         [=](Canvas& c) {
             clear(c);
             c.rectangle(4, 3, 44, 30);
         }},
        {"wide rectangle",
         [](Canvas& c) {
             c.setPenWidth(3);
             c.rectangle(44, 30, 4, 3);
         }},
        {"dashed rectangle",
         [=](Canvas& c) {
             dash(c);
             clear(c);
             c.rectangle(2, 2, 57, 37);
         }},
        {"dashed filled rectangle",
         [=](Canvas& c) {
             dash(c);
             c.rectangle(2, 2, 57, 37);
         }},
        {"ellipse", [](Canvas& c) { c.ellipse(5, 5, 45, 35); }},
        {"clear ellipse",
         [=](Canvas& c) {
             clear(c);
             c.ellipse(5, 5, 45, 35);
         }},
        {"wide ellipse",
         [=](Canvas& c) {
             clear(c);
             c.setPenWidth(4);
             c.ellipse(5, 5, 45, 35);
         }},
        {"dashed ellipse",
         [=](Canvas& c) {
             clear(c);
             dash(c);
             c.ellipse(5, 5, 45, 35);
         }},
        {"arc", [](Canvas& c) { c.arc(5, 5, 45, 35, 45, 20, 5, 36); }},
        {"wide arc",
         [](Canvas& c) {
             c.setPenWidth(6);
             c.arc(5, 5, 45, 35, 20, 0, 45, 20);
         }},
        {"full arc", [](Canvas& c) { c.arc(5, 5, 45, 35, 45, 20, 45, 20); }},
        {"clipped shapes",
         [=](Canvas& c) {
             clear(c);
             c.setPenWidth(3);
             c.ellipse(-100000, -100000, 30, 30);
             c.line(-100000, 100000, 100000, -99990);
         }},
    };
}

}  // namespace veltrona::canvastest

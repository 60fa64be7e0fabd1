#pragma once

// Small fixtures for the canvas pixel tests: images, pictures as text, pixel sets.

#include <QImage>
#include <QRect>
#include <cstdint>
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
    image.fill(resolveColor(fill));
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
    const QRgb b = resolveColor(bg) & 0x00FFFFFFu;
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
    const QRgb want = resolveColor(c) & 0x00FFFFFFu;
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
    const QRgb p = resolveColor(pen) & 0x00FFFFFFu;
    const QRgb f = resolveColor(brush) & 0x00FFFFFFu;
    const QRgb b = resolveColor(bg) & 0x00FFFFFFu;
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

}  // namespace veltrona::canvastest

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The busy board: every table at capacity, laid out as a dense board. It is built from the
// component library alone, so the same library always gives the same board, byte for byte.
// benchmarks/fixtures/busy.trx is its saved form (make_busy_board writes it); the benchmarks
// load that file, and a test checks that it is what this generator makes.
//
// Layout, in board units: a ground grid of 11 horizontal and 21 vertical tracks splits the
// board into 20 x 10 cells. Each cell holds one library component, centred, in one of the
// orientations in which it fits. Three cells in four have a via near their top-right corner,
// wired to the component's first pin and to the ground line above; three in four have a pad
// near their bottom-left corner wired to the component's last pin; some components' second
// pins are wired to the ground line above. Three cells in four, in a diagonal pattern, are
// flooded from their bottom-right corner, which every other object keeps clear of, so each fill
// stays inside its cell. Every eighth cell carries a label.

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "components/ComponentLibrary.h"
#include "components/ShapeDrawing.h"
#include "model/BoardModel.h"

namespace veltrona::bench {

inline constexpr int kBusyColumns = 20;
inline constexpr int kBusyRows = 10;
inline constexpr int kBusyCellWidth = 95;
inline constexpr int kBusyCellHeight = 105;
inline constexpr int kBusyGridLeft = 8;
inline constexpr int kBusyGridTop = 8;
inline constexpr uint8_t kBusyGroundWidth = 4;
inline constexpr uint8_t kBusySignalWidth = 3;
/// Room kept between a ground line's centre and a component's outline or pads.
inline constexpr int kBusyComponentMargin = 9;
/// The fill seed's distance from the ground lines' centres at its cell's bottom-right corner.
inline constexpr int kBusySeedInset = 6;

/// The box of a shape in one orientation, pad radii included, in board units.
struct ShapeExtent {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width() const noexcept { return x2 - x1; }
    int height() const noexcept { return y2 - y1; }
};

inline ShapeExtent OrientedExtent(const CompShape& shape, const ShapeOrientation& orientation) {
    const ShapeTransform t = ShapeTransform::forZoom(orientation, 1, 0, 0);
    ShapeExtent e{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    auto take = [&](int16_t ox, int16_t oy, int r) {
        const QPoint p = t.map(ox, oy);
        e.x1 = std::min(e.x1, p.x() - r);
        e.y1 = std::min(e.y1, p.y() - r);
        e.x2 = std::max(e.x2, p.x() + r);
        e.y2 = std::max(e.y2, p.y() + r);
    };
    for (int i = 1; i <= shape.pads.count; ++i) {
        take(shape.pads.at(0, i), shape.pads.at(1, i), static_cast<uint8_t>(shape.pads.at(2, i)));
    }
    auto boxes = [&](const auto& list) {
        for (int i = 1; i <= list.count; ++i) {
            take(list.at(0, i), list.at(1, i), 0);
            take(list.at(2, i), list.at(3, i), 0);
        }
    };
    boxes(shape.rectangles);
    boxes(shape.ellipses);
    boxes(shape.arcs);
    boxes(shape.lines);
    if (e.x1 > e.x2) return {};
    return e;
}

/// The board position of a shape's pad i placed with its reference point at (ax, ay).
inline QPoint PadPosition(const CompShape& shape, const ShapeOrientation& orientation, int i,
                          int ax, int ay) {
    const ShapeTransform t = ShapeTransform::forZoom(orientation, 1, ax, ay);
    return t.map(shape.pads.at(0, i), shape.pads.at(1, i));
}

/// Builds the busy board into `board` from the library (its components in index order).
/// Every table ends at its capacity; selection flags are cleared.
inline void MakeBusyBoard(ComponentLibrary& library, BoardModel& board) {
    ClearBoard(board);
    const int right = kBusyGridLeft + kBusyColumns * kBusyCellWidth;
    const int bottom = kBusyGridTop + kBusyRows * kBusyCellHeight;
    board.boardRect = BoardRect{1, 1, int16_t(right + 8), int16_t(bottom + 8)};

    auto addTrack = [&](int x1, int y1, int x2, int y2, uint8_t width) {
        TrackSegment& t = board.tracks[++board.trackCount];
        t = TrackSegment{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), width};
    };
    // The ground grid.
    for (int row = 0; row <= kBusyRows; ++row) {
        const int y = kBusyGridTop + row * kBusyCellHeight;
        addTrack(kBusyGridLeft, y, right, y, kBusyGroundWidth);
    }
    for (int column = 0; column <= kBusyColumns; ++column) {
        const int x = kBusyGridLeft + column * kBusyCellWidth;
        addTrack(x, kBusyGridTop, x, bottom, kBusyGroundWidth);
    }

    // The components that fit a cell, each with the orientations in which it fits.
    struct Candidate {
        std::string name;
        std::vector<ShapeOrientation> orientations;
    };
    std::vector<Candidate> candidates;
    CompShape shape;
    const int roomX = kBusyCellWidth - 2 * kBusyComponentMargin;
    const int roomY = kBusyCellHeight - 2 * kBusyComponentMargin;
    for (int n = 1; n <= library.componentCount; ++n) {
        const std::string name(library.names[std::size_t(n)].view());
        LoadComponentShape(library, shape, name);
        if (shape.pads.count < 2) continue;
        Candidate c{name, {}};
        for (int k = 0; k < 8; ++k) {
            const ShapeOrientation o{int16_t((k & 1) ? -1 : 1), int16_t((k & 2) ? -1 : 1),
                                     (k & 4) != 0};
            const ShapeExtent e = OrientedExtent(shape, o);
            if (e.width() <= roomX && e.height() <= roomY) c.orientations.push_back(o);
        }
        if (!c.orientations.empty()) candidates.push_back(std::move(c));
    }
    if (candidates.empty()) return;

    struct Cell {
        int x0, y0, x1, y1;  ///< The ground lines' centres around the cell.
        QPoint firstPin, secondPin, lastPin;
    };
    std::array<Cell, kBusyColumns * kBusyRows> cells{};
    for (int c = 0; c < kBusyColumns * kBusyRows; ++c) {
        Cell& cell = cells[std::size_t(c)];
        cell.x0 = kBusyGridLeft + (c % kBusyColumns) * kBusyCellWidth;
        cell.y0 = kBusyGridTop + (c / kBusyColumns) * kBusyCellHeight;
        cell.x1 = cell.x0 + kBusyCellWidth;
        cell.y1 = cell.y0 + kBusyCellHeight;
        const Candidate& pick = candidates[std::size_t(c) % candidates.size()];
        const ShapeOrientation o = pick.orientations[std::size_t(c / 3) % pick.orientations.size()];
        LoadComponentShape(library, shape, pick.name);
        const ShapeExtent e = OrientedExtent(shape, o);
        const int ax = (cell.x0 + cell.x1) / 2 - (e.x1 + e.x2) / 2;
        const int ay = (cell.y0 + cell.y1) / 2 - (e.y1 + e.y2) / 2;
        BoardComponent& comp = board.comps[++board.compCount];
        comp = BoardComponent{int16_t(ax), int16_t(ay), std::string_view(pick.name),
                       o.xFactor,   o.yFactor,   o.swapAxes};
        cell.firstPin = PadPosition(shape, o, 1, ax, ay);
        cell.secondPin = PadPosition(shape, o, 2, ax, ay);
        cell.lastPin = PadPosition(shape, o, shape.pads.count, ax, ay);
    }

    // Vias, pads and the signal tracks. The via sits near the top-right corner, the pad near
    // the bottom-left one; the bottom-right corner, where the fill is seeded, stays clear.
    for (int c = 0; c < kBusyColumns * kBusyRows; ++c) {
        const Cell& cell = cells[std::size_t(c)];
        if (c % 4 != 3) {
            const int vx = cell.x1 - 11, vy = cell.y0 + 11;
            board.vias[++board.viaCount] = BoardVia{int16_t(vx), int16_t(vy), 6, 3};
            addTrack(vx, vy, cell.firstPin.x(), cell.firstPin.y(), kBusySignalWidth);
            addTrack(vx, vy, vx, cell.y0, kBusySignalWidth);
        }
        if (c % 4 != 2) {
            const int px = cell.x0 + 11, py = cell.y1 - 11;
            board.pads[++board.padCount] = BoardPad{int16_t(px), int16_t(py), 5};
            addTrack(px, py, cell.lastPin.x(), cell.lastPin.y(), kBusySignalWidth);
        }
    }
    for (int c = 0; board.trackCount < kMaxTracks; ++c) {
        const Cell& cell = cells[std::size_t(c)];
        addTrack(cell.secondPin.x(), cell.secondPin.y(), cell.secondPin.x(), cell.y0, 1);
    }

    for (int c = 0; board.fillCount < kMaxFills; ++c) {
        if ((c % kBusyColumns + c / kBusyColumns) % 4 == 1) continue;
        const Cell& cell = cells[std::size_t(c)];
        board.fills[++board.fillCount] =
            FillSeed{int16_t(cell.x1 - kBusySeedInset), int16_t(cell.y1 - kBusySeedInset)};
    }

    for (int n = 0; n < kMaxTexts; ++n) {
        const Cell& cell = cells[std::size_t(n * 8)];
        BoardText& t = board.texts[++board.textCount];
        t.x = int16_t(cell.x0 + 4);
        t.y = int16_t(cell.y0 + 4);
        t.text = ("IC" + std::to_string(n + 1)).c_str();
        t.fontName = "DejaVu Sans";
        t.fontSize = 7;
        t.fontStyle = (n % 5 == 4) ? kFontBold : 0;
    }
    ClearSelection(board);
}

}  // namespace veltrona::bench

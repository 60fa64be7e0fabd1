#include "printing/PixelOutline.h"

#include <algorithm>
#include <array>

namespace veltrona {

namespace {

// Directions of a boundary step on the y-down raster; (d + 1) % 4 turns right on the screen.
enum Direction : int { East = 0, South = 1, West = 2, North = 3 };
constexpr std::array<int, 4> kStepX{1, 0, -1, 0};
constexpr std::array<int, 4> kStepY{0, 1, 0, -1};

/// A corner of a loop on the pixel-corner grid, and whether two set pixels touch only
/// diagonally there (the corner is then cut).
struct GridCorner {
    int x, y;
    int in, out;  ///< Directions of the steps arriving and leaving.
    bool saddle;
};

struct TracedLoop {
    std::vector<GridCorner> corners;
    int startX, startY;  ///< The set pixel under the loop's first (top) edge.
    bool hole;
};

/// The directions of the boundary steps leaving grid point (x, y); the set pixel of each step
/// lies on its right.
unsigned outgoing(const PixelMask& m, int x, int y) noexcept {
    const bool nw = m.at(x - 1, y - 1), ne = m.at(x, y - 1), sw = m.at(x - 1, y), se = m.at(x, y);
    unsigned out = 0;
    if (se && !ne) out |= 1u << East;
    if (sw && !se) out |= 1u << South;
    if (nw && !sw) out |= 1u << West;
    if (ne && !nw) out |= 1u << North;
    return out;
}

/// Bit of a mask byte that marks a set pixel whose top edge a loop has taken.
constexpr uint8_t kTopTaken = 2;

TracedLoop traceFrom(PixelMask& m, int sx, int sy) {
    TracedLoop loop{{}, sx, sy, false};
    int x = sx, y = sy, dir = East;
    int64_t twiceArea = 0;
    while (true) {
        if (dir == East) m.bits[static_cast<std::size_t>(y) * m.width + x] |= kTopTaken;
        const int nx = x + kStepX[dir], ny = y + kStepY[dir];
        twiceArea += int64_t{x} * ny - int64_t{nx} * y;
        x = nx;
        y = ny;
        const unsigned out = outgoing(m, x, y);
        const bool saddle = (out & (out - 1)) != 0;
        // At a saddle keep to the pixel on the right: set pixels are 4-connected.
        const int next = saddle ? (dir + 1) % 4 : __builtin_ctz(out);
        if (next != dir) loop.corners.push_back({x, y, dir, next, saddle});
        if (x == sx && y == sy && next == East) break;
        dir = next;
    }
    loop.hole = twiceArea < 0;
    return loop;
}

/// The number of loops that enclose the centre of pixel (x, y), from the vertical boundary
/// steps of its row left of it: a loop encloses it when it crosses the leftward ray an odd
/// number of times.
int enclosingCount(std::vector<std::pair<int, int>>& rowEdges, int x) {
    std::vector<int> crossing;
    for (const auto& [vx, loop] : rowEdges) {
        if (vx <= x) crossing.push_back(loop);
    }
    std::sort(crossing.begin(), crossing.end());
    int count = 0;
    for (std::size_t i = 0; i < crossing.size();) {
        std::size_t j = i;
        while (j < crossing.size() && crossing[j] == crossing[i]) ++j;
        if ((j - i) % 2 == 1) ++count;
        i = j;
    }
    return count;
}

}  // namespace

std::vector<OutlineLoop> TracePixelOutlines(PixelMask mask) {
    for (uint8_t& b : mask.bits) b = b != 0 ? 1 : 0;
    std::vector<TracedLoop> traced;
    const uint8_t* bits = mask.bits.data();
    for (int y = 0; y < mask.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * mask.width;
        const uint8_t* above = y > 0 ? bits + row - mask.width : nullptr;
        for (int x = 0; x < mask.width; ++x) {
            // A loop starts at a top edge that no loop has taken yet.
            if (bits[row + x] != 1 || (above != nullptr && above[x] != 0)) continue;
            traced.push_back(traceFrom(mask, x, y));
        }
    }

    // The vertical steps of every loop in the rows where some loop starts.
    std::vector<int> queryRow(static_cast<std::size_t>(mask.height), -1);
    std::vector<std::vector<std::pair<int, int>>> rowEdges;
    for (const TracedLoop& loop : traced) {
        int& slot = queryRow[static_cast<std::size_t>(loop.startY)];
        if (slot < 0) {
            slot = static_cast<int>(rowEdges.size());
            rowEdges.emplace_back();
        }
    }
    for (std::size_t id = 0; id < traced.size(); ++id) {
        const auto& corners = traced[id].corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const GridCorner& a = corners[i];
            const GridCorner& b = corners[(i + 1) % corners.size()];
            if (a.out != South && a.out != North) continue;
            for (int r = std::min(a.y, b.y); r < std::max(a.y, b.y); ++r) {
                const int slot = queryRow[static_cast<std::size_t>(r)];
                if (slot >= 0) rowEdges[static_cast<std::size_t>(slot)].push_back({a.x, int(id)});
            }
        }
    }

    std::vector<OutlineLoop> loops;
    loops.reserve(traced.size());
    for (const TracedLoop& t : traced) {
        OutlineLoop loop;
        const int count = enclosingCount(
            rowEdges[static_cast<std::size_t>(queryRow[static_cast<std::size_t>(t.startY)])],
            t.startX);
        loop.level = t.hole ? count : count - 1;
        loop.points.reserve(t.corners.size());
        for (const GridCorner& c : t.corners) {
            if (!c.saddle) {
                loop.points.push_back({double(c.x), double(c.y)});
                continue;
            }
            loop.points.push_back({c.x - kSaddleCut * kStepX[c.in], c.y - kSaddleCut * kStepY[c.in]});
            loop.points.push_back(
                {c.x + kSaddleCut * kStepX[c.out], c.y + kSaddleCut * kStepY[c.out]});
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

}  // namespace veltrona

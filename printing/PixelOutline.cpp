// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PixelOutline.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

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

/// The set pixels looked up in their runs.
class RunLookup {
public:
    explicit RunLookup(const PixelRuns& runs) : runs_(runs) {}

    /// The directions of the boundary steps leaving grid point (x, y); the set pixel of each
    /// step lies on its right.
    unsigned outgoing(int x, int y) const noexcept {
        const unsigned above = pair(x, y - 1), below = pair(x, y);
        const bool nw = above & 1, ne = above & 2, sw = below & 1, se = below & 2;
        unsigned out = 0;
        if (se && !ne) out |= 1u << East;
        if (sw && !se) out |= 1u << South;
        if (nw && !sw) out |= 1u << West;
        if (ne && !nw) out |= 1u << North;
        return out;
    }

    /// Where a straight boundary run ends that leaves grid point (x, y) in direction `dir`:
    /// the first grid point after it at which the boundary turns (or meets a saddle).
    std::pair<int, int> straightEnd(int x, int y, int dir) const noexcept {
        switch (dir) {
            case East: {
                // Along the top of row y: to the end of the run under it, or to the first set
                // pixel of the row above, whichever comes first.
                const std::span<const PixelRun> here = runs_.row(y), up = runs_.row(y - 1);
                int end = lastStartingAtOrBefore(here, x)->right;
                const auto next = firstStartingAfter(up, x);
                if (next != up.end()) end = std::min(end, next->left);
                return {end, y};
            }
            case West: {
                // Along the bottom of row y - 1: to the start of the run over it, or to the last
                // set pixel of row y, whichever comes first.
                const std::span<const PixelRun> up = runs_.row(y - 1), here = runs_.row(y);
                int end = lastStartingAtOrBefore(up, x - 1)->left;
                const auto last = firstStartingAfter(here, x - 1);
                if (last != here.begin()) end = std::max(end, std::prev(last)->right);
                return {end, y};
            }
            case North: {
                // While the row above has a run starting at x.
                int row = y - 1;
                while (row > 0 && startsAt(runs_.row(row - 1), x)) --row;
                return {x, row};
            }
            default: {  // South: while the row has a run ending at x.
                int row = y + 1;
                while (row < runs_.height() && endsAt(runs_.row(row), x)) ++row;
                return {x, row};
            }
        }
    }

private:
    using Iterator = std::span<const PixelRun>::iterator;
    static Iterator firstStartingAfter(std::span<const PixelRun> r, int x) noexcept {
        return std::upper_bound(r.begin(), r.end(), x,
                                [](int v, const PixelRun& run) { return v < run.left; });
    }
    /// The run with the largest left end <= x, which the caller knows is there.
    static Iterator lastStartingAtOrBefore(std::span<const PixelRun> r, int x) noexcept {
        return std::prev(firstStartingAfter(r, x));
    }
    static bool startsAt(std::span<const PixelRun> r, int x) noexcept {
        const auto it = std::lower_bound(r.begin(), r.end(), x,
                                         [](const PixelRun& run, int v) { return run.left < v; });
        return it != r.end() && it->left == x;
    }
    static bool endsAt(std::span<const PixelRun> r, int x) noexcept {
        const auto it = std::lower_bound(r.begin(), r.end(), x,
                                         [](const PixelRun& run, int v) { return run.right < v; });
        return it != r.end() && it->right == x;
    }
    /// Bit 0: pixel (x - 1, y) is set; bit 1: pixel (x, y) is set.
    unsigned pair(int x, int y) const noexcept {
        const std::span<const PixelRun> r = runs_.row(y);
        const auto after = firstStartingAfter(r, x - 1);
        unsigned bits = 0;
        if (after != r.begin()) {
            const PixelRun& run = *std::prev(after);
            if (x - 1 < run.right) bits |= 1;
            if (x < run.right) bits |= 2;
        }
        if (after != r.end() && after->left == x) bits |= 2;
        return bits;
    }

    const PixelRuns& runs_;
};

/// The top edges of set pixels under unset ones, as maximal segments, row by row; a loop
/// starts at the first one no loop has taken yet. Each such segment is walked whole by one
/// loop, from its left end, so it is taken by its left end.
class TopEdges {
public:
    explicit TopEdges(const PixelRuns& runs) {
        rowStart_.reserve(static_cast<std::size_t>(runs.height()) + 1);
        for (int y = 0; y < runs.height(); ++y) {
            rowStart_.push_back(static_cast<uint32_t>(lefts_.size()));
            const std::span<const PixelRun> here = runs.row(y), up = runs.row(y - 1);
            std::size_t j = 0;
            for (const PixelRun& r : here) {
                // The parts of r under no run of the row above.
                int32_t x = r.left;
                while (x < r.right) {
                    while (j < up.size() && up[j].right <= x) ++j;
                    if (j < up.size() && up[j].left <= x) {
                        x = up[j].right;
                        continue;
                    }
                    lefts_.push_back(x);
                    x = j < up.size() ? std::min(r.right, up[j].left) : r.right;
                }
            }
        }
        rowStart_.push_back(static_cast<uint32_t>(lefts_.size()));
        taken_.assign(lefts_.size(), 0);
    }

    int rows() const noexcept { return static_cast<int>(rowStart_.size()) - 1; }
    std::size_t begin(int y) const noexcept { return rowStart_[static_cast<std::size_t>(y)]; }
    std::size_t end(int y) const noexcept { return rowStart_[static_cast<std::size_t>(y) + 1]; }
    int32_t left(std::size_t i) const noexcept { return lefts_[i]; }
    bool taken(std::size_t i) const noexcept { return taken_[i] != 0; }
    /// Takes the segment of row y whose left end is x.
    void take(int x, int y) noexcept {
        const auto first = lefts_.begin() + begin(y), last = lefts_.begin() + end(y);
        const auto it = std::lower_bound(first, last, x);
        if (it != last && *it == x) taken_[static_cast<std::size_t>(it - lefts_.begin())] = 1;
    }

private:
    std::vector<int32_t> lefts_;
    std::vector<uint32_t> rowStart_;
    std::vector<uint8_t> taken_;
};

TracedLoop traceFrom(const RunLookup& lookup, TopEdges& edges, int sx, int sy) {
    TracedLoop loop{{}, sx, sy, false};
    int x = sx, y = sy, dir = East;
    int64_t twiceArea = 0;
    while (true) {
        if (dir == East) edges.take(x, y);
        const auto [nx, ny] = lookup.straightEnd(x, y, dir);
        twiceArea += int64_t{x} * ny - int64_t{nx} * y;
        x = nx;
        y = ny;
        const unsigned out = lookup.outgoing(x, y);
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

std::vector<OutlineLoop> TracePixelOutlines(const PixelMask& mask) {
    PixelRuns runs(mask.width);
    for (int y = 0; y < mask.height; ++y) {
        const uint8_t* row = mask.bits.data() + static_cast<std::size_t>(y) * mask.width;
        for (int x = 0; x < mask.width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.width && row[x] != 0) ++x;
            runs.add(start, x);
        }
        runs.endRow();
    }
    return TraceRunOutlines(runs);
}

std::vector<OutlineLoop> TraceRunOutlines(const PixelRuns& runs) {
    const RunLookup lookup(runs);
    TopEdges edges(runs);
    std::vector<TracedLoop> traced;
    for (int y = 0; y < edges.rows(); ++y) {
        for (std::size_t i = edges.begin(y); i < edges.end(y); ++i) {
            if (!edges.taken(i)) traced.push_back(traceFrom(lookup, edges, edges.left(i), y));
        }
    }
    const int height = runs.height();

    // The vertical steps of every loop in the rows where some loop starts.
    std::vector<int> queryRow(static_cast<std::size_t>(height), -1);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PixelRuns.h"

#include <algorithm>
#include <numeric>

#include "platform/PixelScan.h"


namespace veltrona {

namespace {

// Works on raster rows held as sorted, half-open runs. AddRunsOfColour turns one row of an image
// into runs, the three row functions combine or widen single rows through the shared append
// helper, and FloodRuns uses RunGroups to fill areas up to a border. The row functions need input
// runs sorted by left end, non-empty and apart from one another, and they give back rows of the
// same form, so one result can feed the next call.
constexpr QRgb kRgbMask = 0x00FFFFFFu;

/// Parent links of the runs' connected groups, with path halving.
struct RunGroups {
    std::vector<uint32_t> parent;

    explicit RunGroups(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t root(uint32_t i) {
        while (parent[i] != i) {
            // With links 5 to 3 to 1, looking up 5 relinks it straight to 1 and moves there, so
            // later lookups take fewer steps.
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    }
    void join(uint32_t a, uint32_t b) {
        a = root(a);
        b = root(b);
        // The smaller root becomes the parent, so no link points to a higher index and root()
        // cannot run in a circle.
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

}  // namespace

bool PixelRuns::at(int x, int y) const noexcept {
    // The last run starting at or before x is the one candidate, since runs do not overlap. For
    // [2, 5) and [8, 9), x = 5 picks [2, 5) and fails on its open right end.
    const std::span<const PixelRun> r = row(y);
    const auto it = std::upper_bound(r.begin(), r.end(), x,
                                     [](int v, const PixelRun& run) { return v < run.left; });
    return it != r.begin() && x < std::prev(it)->right;
}

void AddRunsOfColour(const QRgb* row, int width, QRgb rgb, int dx, PixelRuns& out) {
    rgb &= kRgbMask;
    int x = 0;
    while (x < width) {
        const int start = int(ScanRowRight(row, x, width, rgb, true));
        if (start >= width) return;
        const int end = int(ScanRowRight(row, start, width, rgb, false));
        out.add(start + dx, end + dx);
        x = end;
    }
}

namespace {

/// Appends [left, right) to runs that come in the order of their left ends, joining it to the
/// last one where they touch or overlap.
void append(std::vector<PixelRun>& out, int32_t left, int32_t right) {
    // IntersectRows relies on this: [0, 3) and [5, 9) arrive here as left 5, right 3 and are
    // dropped.
    if (left >= right) return;
    if (!out.empty() && left <= out.back().right) {
        out.back().right = std::max(out.back().right, right);
    } else {
        out.push_back({left, right});
    }
}

}  // namespace

// `out` must not be the vector behind `a` or `b`, because it is cleared before they are read; the
// same holds for the two functions below.
void UniteRows(std::span<const PixelRun> a, std::span<const PixelRun> b, std::vector<PixelRun>& out) {
    // A merge of the two rows by their runs' left ends.
    out.clear();
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const PixelRun& next = a[i].left <= b[j].left ? a[i++] : b[j++];
        append(out, next.left, next.right);
    }
    for (; i < a.size(); ++i) append(out, a[i].left, a[i].right);
    for (; j < b.size(); ++j) append(out, b[j].left, b[j].right);
}

void IntersectRows(std::span<const PixelRun> a, std::span<const PixelRun> b, std::vector<PixelRun>& out) {
    out.clear();
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        append(out, std::max(a[i].left, b[j].left), std::min(a[i].right, b[j].right));
        // The run that ends first cannot meet anything further along the other row, so it is the
        // one to leave behind.
        if (a[i].right < b[j].right) {
            ++i;
        } else {
            ++j;
        }
    }
}

void GrowRow(std::span<const PixelRun> row, int d, int width, std::vector<PixelRun>& out) {
    out.clear();
    // With d = 2 and width 10, [1, 3) and [6, 9) become [0, 5) and [4, 10), which append joins to
    // [0, 10).
    for (const PixelRun& r : row) append(out, std::max(0, r.left - d), std::min(width, r.right + d));
}

PixelRuns FloodRuns(const PixelRuns& border, std::span<const QPoint> seeds) {
    const int w = border.width(), h = border.height();
    // The open runs: each row's gaps between its border runs.
    PixelRuns open(w);
    for (int y = 0; y < h; ++y) {
        int32_t x = 0;
        for (const PixelRun& r : border.row(y)) {
            open.add(x, r.left);
            x = r.right;
        }
        open.add(x, w);
        open.endRow();
    }
    // Open runs of neighbouring rows that share a column are one area.
    const auto indexOf = [&](int y) { return static_cast<uint32_t>(open.rowOffset(y)); };
    RunGroups groups(open.runCount());
    for (int y = 0; y + 1 < h; ++y) {
        const std::span<const PixelRun> a = open.row(y), b = open.row(y + 1);
        const uint32_t ia = indexOf(y), ib = indexOf(y + 1);
        std::size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            // The comparison is strict: [0, 3) above [3, 6) touches only at a corner and stays a
            // separate area.
            if (std::max(a[i].left, b[j].left) < std::min(a[i].right, b[j].right)) {
                groups.join(ia + uint32_t(i), ib + uint32_t(j));
            }
            if (a[i].right < b[j].right) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    // Marks are kept by group root, so the seeds can be looked up only after every join is done.
    std::vector<uint8_t> flooded(open.runCount(), 0);
    bool any = false;
    for (const QPoint& seed : seeds) {
        if (seed.x() < 0 || seed.y() < 0 || seed.x() >= w || seed.y() >= h) continue;
        const std::span<const PixelRun> r = open.row(seed.y());
        const auto it = std::upper_bound(r.begin(), r.end(), seed.x(),
                                         [](int v, const PixelRun& run) { return v < run.left; });
        if (it == r.begin() || seed.x() >= std::prev(it)->right) continue;  // on the border
        flooded[groups.root(indexOf(seed.y()) + uint32_t(std::prev(it) - r.begin()))] = 1;
        any = true;
    }
    PixelRuns result(w);
    for (int y = 0; y < h; ++y) {
        // Without a seed that hit an open run, the rows are still ended, so the result keeps the
        // border's height.
        if (any) {
            const uint32_t first = indexOf(y);
            const std::span<const PixelRun> r = open.row(y);
            for (std::size_t i = 0; i < r.size(); ++i) {
                if (flooded[groups.root(first + uint32_t(i))]) result.add(r[i].left, r[i].right);
            }
        }
        result.endRow();
    }
    return result;
}

}  // namespace veltrona

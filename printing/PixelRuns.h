// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRgb>
#include <cstdint>
#include <span>
#include <vector>

namespace veltrona {

/// The pixels [left, right) of one row.
struct PixelRun {
    int32_t left = 0;
    int32_t right = 0;
    bool operator==(const PixelRun&) const = default;
};

/// The set pixels of a raster `width` pixels wide, row by row as runs, built from the top row
/// down. Each row's runs are sorted, none is empty, none reaches outside [0, width) and no two
/// touch or overlap: a row's set pixels in as few runs as they can be. Work on a raster this
/// way costs by its runs, not its pixels.
class PixelRuns {
public:
    explicit PixelRuns(int width = 0) : width_(width) {}

    int width() const noexcept { return width_; }
    /// The rows finished so far.
    int height() const noexcept { return static_cast<int>(rowStart_.size()) - 1; }
    /// The runs of row y; none for a row outside [0, height).
    std::span<const PixelRun> row(int y) const noexcept {
        if (y < 0 || y >= height()) return {};
        return {runs_.data() + rowStart_[static_cast<std::size_t>(y)],
                runs_.data() + rowStart_[static_cast<std::size_t>(y) + 1]};
    }
    bool at(int x, int y) const noexcept;
    std::size_t runCount() const noexcept { return runs_.size(); }
    /// The index of row y's first run among all runs, counted from the top row (y <= height).
    std::size_t rowOffset(int y) const noexcept { return rowStart_[static_cast<std::size_t>(y)]; }

    /// Adds [left, right) to the row being built, cut to [0, width). Runs come in the order of
    /// their left ends; one that touches or overlaps the run before it is joined to it.
    void add(int32_t left, int32_t right) {
        if (left < 0) left = 0;
        if (right > width_) right = width_;
        if (left >= right) return;
        if (runs_.size() > rowStart_.back() && left <= runs_.back().right) {
            if (right > runs_.back().right) runs_.back().right = right;
            return;
        }
        runs_.push_back({left, right});
    }
    void add(std::span<const PixelRun> runs) {
        for (const PixelRun& r : runs) add(r.left, r.right);
    }
    /// Finishes the row being built; the next add goes to the row below.
    void endRow() { rowStart_.push_back(static_cast<uint32_t>(runs_.size())); }
    /// Finishes rows until there are `rows`.
    void endRowsUntil(int rows) {
        while (height() < rows) endRow();
    }

private:
    int width_;
    std::vector<PixelRun> runs_;
    std::vector<uint32_t> rowStart_{0};  ///< Row y's runs start at rowStart_[y]; one entry more than rows.
};

/// Adds to `out`'s current row the runs of the pixels of `row` (`width` of them) whose RGB
/// value (the alpha byte left out) is `rgb`, shifted `dx` pixels to the right.
void AddRunsOfColour(const QRgb* row, int width, QRgb rgb, int dx, PixelRuns& out);

/// The pixels that lie in either row of runs, as runs, into `out` (cleared first).
void UniteRows(std::span<const PixelRun> a, std::span<const PixelRun> b, std::vector<PixelRun>& out);
/// The pixels that lie in both rows of runs, as runs, into `out` (cleared first).
void IntersectRows(std::span<const PixelRun> a, std::span<const PixelRun> b, std::vector<PixelRun>& out);
/// The runs of a row grown by `d` pixels to either side, cut to [0, width) and joined where
/// they meet, into `out` (cleared first).
void GrowRow(std::span<const PixelRun> row, int d, int width, std::vector<PixelRun>& out);

/// The pixels 4-connected to any of the seeds through pixels that are not `border` pixels,
/// the seeds included: what flood-filling from each seed up to the border paints, on a raster
/// of the border's width and height. A seed outside the raster or on a border pixel fills
/// nothing.
PixelRuns FloodRuns(const PixelRuns& border, std::span<const QPoint> seeds);

}  // namespace veltrona

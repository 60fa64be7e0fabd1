// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The worst-case board: the busy board (BusyBoard.h) with every table still at capacity, but
// laid out so that its fills share areas and its texts are as large as a text can be.
// benchmarks/fixtures/worst.trx is its saved form (make_busy_board writes it beside the busy
// one); a test checks that it is what this generator makes.
//
// The ground grid no longer closes the cells: the outer horizontal lines stay whole, the inner
// ones leave one cell open at the right end and the left end by turns, so the cells join into
// one winding area, and the vertical lines are stubs hanging from the top line. Every fill of
// the busy board then floods that one area (less what the wiring and the texts cut off). The
// texts are at the largest size a text record holds, stacked over the bottom-right cells. The benchmarks draw it with a Fill colour
// other than the Track colour, which makes each fill paint the whole shared area again.

#include "benchmarks/BusyBoard.h"
#include "editing/TextFontChoice.h"

namespace veltrona::bench {

/// How long the vertical ground lines' stubs are, in board units.
inline constexpr int kWorstStubLength = 20;

inline void MakeWorstCaseBoard(ComponentLibrary& library, BoardModel& board) {
    MakeBusyBoard(library, board);
    const int right = kBusyGridLeft + kBusyColumns * kBusyCellWidth;
    // Tracks 1 .. kBusyRows + 1 are the horizontal ground lines, top to bottom, and the next
    // kBusyColumns + 1 the vertical ones, left to right (MakeBusyBoard adds them first).
    for (int row = 1; row < kBusyRows; ++row) {
        TrackSegment& t = board.tracks[1 + row];
        if (row % 2 == 1) {
            t.x2 = int16_t(right - kBusyCellWidth);
        } else {
            t.x1 = int16_t(kBusyGridLeft + kBusyCellWidth);
        }
    }
    for (int column = 0; column <= kBusyColumns; ++column) {
        TrackSegment& t = board.tracks[kBusyRows + 2 + column];
        t.y2 = int16_t(t.y1 + kWorstStubLength);
    }
    // The texts at the largest size, stacked over the bottom-right cells so that they do not
    // cut the shared area apart.
    const int bottom = kBusyGridTop + kBusyRows * kBusyCellHeight;
    for (int i = 1; i <= board.textCount; ++i) {
        BoardText& t = board.texts[i];
        t.fontSize = uint8_t(kMaxTextFontSize);
        t.x = int16_t(right - 5 * kBusyCellWidth + (i % 5) * 8);
        t.y = int16_t(bottom - 3 * kBusyCellHeight + (i / 5) * 8);
    }
}

}  // namespace veltrona::bench

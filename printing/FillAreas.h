// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <optional>

#include "model/BoardModel.h"
#include "printing/PixelRuns.h"
#include "settings/PrintSettings.h"

namespace veltrona {

struct ComponentState;

/// The pixels the fills paint in the print picture at s dots per unit: those where the
/// picture BuildBoardPicture draws differs from the one it draws without fills
/// (PictureContent{false}), split into the pixels left in the component colour while the
/// components are printed (the components' fill points) and the rest (the board's fills).
/// Runs over the rows of a picture of BoardPictureSize; rows past height() hold nothing.
struct FillAreas {
    PixelRuns boardFills;
    PixelRuns componentFills;
};

/// The fill areas, or the message why they could not be found (memory).
struct FillAreasResult {
    std::optional<FillAreas> areas;
    QString error;
};

/// Rows of the raster drawn at a time; a band of a very wide picture has fewer, down to one.
inline constexpr int kFillBandRows = 32;

/// The largest raster the fill areas are found on: it is never held whole, but drawing and
/// reading it back takes time by its pixels.
inline constexpr int64_t kMaxFillRasterPixels = 4'000'000'000;

/// Finds the fill areas without ever holding a whole picture: the board's texts, tracks, pads
/// and vias are drawn kFillBandRows rows at a time on one band image and kept as runs of the
/// track colour, the fills flood those runs, and the components and corner marks are drawn in
/// bands over their own boxes and kept as coloured runs, which their fill points flood. When
/// nothing fills (no board fills printed, no fill points of printed components) nothing is
/// drawn and both are empty, with no rows, whatever the board's size; otherwise a raster
/// above kMaxFillRasterPixels is refused with a message. The components' shapes are looked up in
/// the library, which is only read.
FillAreasResult FindFillAreas(const BoardModel& board, const ComponentState& components,
                              uint8_t componentWidth, double s, WhatToPrint what);

/// The set pixels as one path of rectangles in pixels (winding fill): each run of a row, with
/// the same run in the rows below it, one rectangle; rectangles are added as they close, row
/// by row, left to right.
QPainterPath RunRectanglesPath(const PixelRuns& runs);

}  // namespace veltrona

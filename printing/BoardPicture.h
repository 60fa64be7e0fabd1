// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

#include "model/BoardModel.h"
#include "platform/Color.h"
#include "settings/ArtworkSettings.h"
#include "settings/PrintSettings.h"

namespace veltrona {

struct ComponentState;

/// The six colours of a printed picture, chosen by what is printed.
struct PrintPalette {
    Color text = kBlack;
    Color track = kBlack;
    Color pad = kBlack;
    Color via = kBlack;
    Color fill = kBlack;
    Color component = kBlack;
};

/// Board only: everything black (component outlines are not drawn). Components only: the
/// board's objects white, component outlines black. Both: the board's objects grey (128),
/// component outlines black.
PrintPalette PrintPaletteFor(WhatToPrint what) noexcept;

/// The picture's size in pixels for a board rectangle at scale s: the larger of
/// Round(s * (x2 - x1)) + 6 and Round(s * (x2 - x1 + 4)) across (the same down), so the
/// picture always holds the outline, the 2-unit margin on every side and the whole corner
/// marks; up to s = 1.5 (the preview included) it is the first. Computed wide, so a size
/// that would not fit an allocation is still reported exactly.
struct PictureSize {
    int64_t width = 0;
    int64_t height = 0;
    /// width * height, saturating; 0 for an empty size.
    int64_t pixels() const noexcept {
        if (width <= 0 || height <= 0) return 0;
        if (height > std::numeric_limits<int64_t>::max() / width) {
            return std::numeric_limits<int64_t>::max();
        }
        return width * height;
    }
};
PictureSize BoardPictureSize(const BoardRect& rect, double s) noexcept;

/// The board outline with its 2-unit margin in the picture at scale s: from (0, 0) to
/// (Round(s * (x2 - x1 + 4)), Round(s * (y2 - y1 + 4))), exclusive. Negative artwork is
/// inverted inside it.
QRect ArtworkArea(const BoardRect& rect, double s) noexcept;

/// The size of a picture after the calibration scales: each side times its percentage,
/// rounded to the nearest pixel.
QSize ScaledPictureSize(QSize size, const ArtworkOptions& options) noexcept;

/// The finished artwork: the picture inverted inside ArtworkArea when negative, resized to
/// ScaledPictureSize (nearest pixel) when calibrated, then mirrored left to right. With every
/// option off it returns the picture unchanged.
QImage ApplyArtworkOptions(QImage picture, const BoardRect& rect, double s,
                           const ArtworkOptions& options);

/// The largest picture that is built: larger ones are refused before any memory is taken.
inline constexpr int64_t kMaxBoardPicturePixels = 400'000'000;

/// The board point's picture pixel along one axis: Round(s * (v - v1 + 2)), the difference
/// taken as a signed 16-bit value, rounding half to even.
int32_t PictureCoordinate(int16_t v, int16_t v1, double s) noexcept;

/// The print scale printerDpi / boardPpi, or the message the scale fails with when boardPpi
/// is 0 ("Floating point division by zero", or "Invalid floating point operation" when
/// printerDpi is 0 as well).
struct PrintScale {
    double s = 0;
    QString error;  ///< Empty when s is valid.
};
PrintScale PrintScaleFor(const PrintSettings& settings);

/// The message that refuses a picture above kMaxBoardPicturePixels. `printing` adds the
/// advice to lower the printer resolution (the preview's scale is fixed).
QString PictureTooLargeMessage(const PictureSize& size, bool printing);

/// The message shown when the memory for a picture of this size cannot be had.
QString PictureMemoryMessage(const PictureSize& size);

/// The message that refuses a board whose outline is inverted (x1 > x2 or y1 > y2, as a
/// damaged or foreign file may hold it): no picture can be built for it.
QString InvertedOutlineMessage();

/// A white RGB32 picture of the given size; nothing (and no allocation) when it is empty or
/// larger than kMaxBoardPicturePixels, or when the memory cannot be had.
std::optional<QImage> CreateBoardPicture(const PictureSize& size);

class Canvas;

/// One object of the board's tables as BuildBoardPicture draws it, at s dots per board unit
/// on the picture's grid (P(x, y) of the board rectangle), in the palette's colours: track,
/// board pad or via number i (1 to its table's count). BuildBoardPicture draws the texts, then
/// every track, pad and via in table order, then floods the fills up to pixels of the
/// palette's track colour; the export raster draws the same pixels with these.
void DrawPictureTrack(Canvas& canvas, const BoardModel& board, int i, double s, const PrintPalette& palette);
void DrawPicturePad(Canvas& canvas, const BoardModel& board, int i, double s, const PrintPalette& palette);
void DrawPictureVia(Canvas& canvas, const BoardModel& board, int i, double s, const PrintPalette& palette);

/// Draws the board into a white picture at s printer dots per board unit: when `what` is
/// BoardOnly or Both the texts, tracks, pads, vias and fills; then every component (only its
/// pads for BoardOnly), whatever the "Show components" switch says; then the corner marks.
/// Nothing is drawn in the selection colour. The components' shapes are looked up in the
/// library, which is only read.
void BuildBoardPicture(const BoardModel& board, const ComponentState& components, uint8_t componentWidth,
                       QImage& picture, double s, WhatToPrint what);

/// What BuildBoardPicture draws beyond the default: without fills the board's fills are
/// skipped and the components' fill points flood white, so comparing with the full picture
/// gives exactly the pixels the fills painted.
struct PictureContent {
    bool fills = true;
};
void BuildBoardPicture(const BoardModel& board, const ComponentState& components, uint8_t componentWidth,
                       QImage& picture, double s, WhatToPrint what, const PictureContent& content);

}  // namespace veltrona

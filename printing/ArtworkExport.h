// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

#include "model/BoardModel.h"
#include "settings/ArtworkSettings.h"
#include "settings/PrintSettings.h"

namespace veltrona {

struct ComponentState;

enum class ArtworkFormat { Pdf, Svg, Png };
/// The page of a vector export: the board outline with its 2-unit margin, or that centred on a
/// sheet of paper.
enum class ArtworkPage { Board, A4, Letter };

/// One export of the artwork at true size (one board unit = 0.254 mm) times the calibration.
struct ArtworkRequest {
    ArtworkFormat format = ArtworkFormat::Png;
    QString path;  ///< The file written (replaced only when complete).
    /// Dots per inch of the PNG. For PDF and SVG, the resolution at which the fills (defined by
    /// flooding a raster) are found and the corner marks' 40 dots are measured.
    int dpi = 600;
    WhatToPrint what = WhatToPrint::BoardOnly;
    ArtworkOptions options;
    ArtworkPage page = ArtworkPage::Board;  ///< PDF and SVG only.
};

inline constexpr int kMinExportDpi = 10;
inline constexpr int kMaxExportDpi = 4800;

/// What the board and the library hand to an export.
struct ArtworkSource {
    const BoardModel& board;
    const ComponentState& components;  ///< Only read: the shapes are looked up in its library.
    uint8_t componentWidth = 2;  ///< Outline width in dots at the request's dpi.
};

/// What an export did: the message to show on failure, whether that failure was writing the
/// target, and on success one line saying what was written.
struct ArtworkExportResult {
    QString error;             ///< Empty on success.
    bool writeFailed = false;  ///< The target could not be written (else: the request or board).
    QString summary;           ///< e.g. "Wrote board.pdf: 115.06 x 76.96 mm at true size."
    bool ok() const noexcept { return error.isEmpty(); }
};

/// Writes the artwork file the request names. Fails with a message for a bad option, an
/// inverted board outline, a board too large or not fitting the page, memory that cannot be
/// had ("Not enough memory for ..." naming what), or a file that cannot be written. The PDF
/// and SVG find their fills a band of raster rows at a time (FindFillAreas), so they need no
/// picture of the whole board. The target is replaced through a temporary renamed over it, so
/// a failed export leaves it untouched. The components are only read.
ArtworkExportResult ExportArtwork(const ArtworkSource& source, const ArtworkRequest& request);

/// The PNG export's picture: BuildBoardPicture at request.dpi / 100 dots per unit with the
/// options applied and the resolution set; or the message why it cannot be built (an inverted
/// outline, a picture too large, or the memory for the picture or its finished copy).
struct ArtworkPicture {
    std::optional<QImage> image;
    QString error;
};
ArtworkPicture BuildArtworkPicture(const ArtworkSource& source, const ArtworkRequest& request);

/// The page size in millimetres a vector export gets for this board and request (before a
/// paper sheet is chosen: the outline plus margin, times the calibration).
QSizeF ArtworkSizeMillimetres(const BoardRect& rect, const ArtworkOptions& options) noexcept;

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"

namespace veltrona {

/// Which side of the board the one copper layer is on; the components sit on the other side.
/// It changes only the files' attributes, never the picture.
enum class CopperSide { Bottom, Top };

struct GerberOptions {
    double padDrillMm = 0.8;                    ///< Hole of board and component pads.
    CopperSide copperSide = CopperSide::Bottom;
    uint8_t componentWidth = 2;                 ///< Silkscreen stroke width in board units.
    QByteArray programVersion = "0.1.0";        ///< Written into the files' attributes.
};

/// The four manufacturing files of a board, in memory.
struct GerberFiles {
    QByteArray copper;
    QByteArray silkscreen;
    QByteArray outline;
    QByteArray drill;
    int holeCount = 0;
    int reducedHoles = 0;  ///< Pad holes made smaller than asked (see PlanDrillHoles).
    int skippedPads = 0;   ///< Pads too small for any hole.
};

/// The raster on which fills, texts and the component fill points are worked out: this many
/// pixels per board unit (1000 dots per inch), on the print picture's own grid.
inline constexpr int kExportRasterScale = 10;

/// Builds the copper, silkscreen and outline Gerber files and the Excellon drill file.
/// Coordinates are millimetres (format 4.6), 1 board unit = 0.254 mm, y up, the origin at the
/// board outline's lower-left corner. Copper: fills and texts as regions worked out on the
/// export raster (the area each fill floods up to texts, tracks, pads and vias, as the print
/// floods it, cut to the board outline), then tracks drawn with round apertures of their
/// width, and board pads, vias and component pads flashed as circles. Silkscreen: the
/// component outlines stroked at `componentWidth` board units, and the areas of their fill
/// points as regions. Outline: the board rectangle as the profile.
GerberFiles BuildGerberFiles(const BoardModel& board, const ComponentLibrary& library,
                             const GerberOptions& options);

/// The names of the four files for a board file: NAME-copper.gbr, NAME-silkscreen.gbr,
/// NAME-outline.gbr and NAME.drl, NAME being the board file's name without ".trx".
QStringList GerberFileNames(const QString& boardPath);

/// Writes the four files into `folder` all or none (WriteFileSet): after a failure (IoError:
/// "File not found" for a missing folder, "File access denied", "Disk full", ...) none of the
/// four names has changed, the old files keep their bytes and no temporary is left. Refused,
/// before anything is written, when one of the four is the board file `boardPath` itself
/// (through a link, say): "The export would overwrite its own board file". Returns the paths
/// written.
QStringList WriteGerberFiles(const GerberFiles& files, const QString& folder,
                             const QString& boardPath);

/// What an export says when it has written the files: the names, the holes and the pad holes
/// reduced or left out.
QString GerberExportSummary(const GerberFiles& files, const QStringList& paths);

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "printing/ArtworkExport.h"
#include "printing/GerberExport.h"

class QTextStream;

namespace veltrona {

/// What the program was asked to do on its command line.
enum class CommandKind { Editor, Export, Library, Version, Help, Usage };

/// The output formats of "veltrona export FORMAT ...". Each has its entry in the table of
/// export formats in CommandLine.cpp, which says its target and the options it takes.
enum class ExportFormat { Gerber, Pdf, Svg, Png };

struct ExportRequest {
    ExportFormat format = ExportFormat::Gerber;
    QString boardPath;
    QString target;  ///< The folder (Gerber) the files go to, or the file (PDF, SVG, PNG).
    GerberOptions gerber;
    /// PDF, SVG and PNG: the format, what to print, the page, the dpi and the etching options
    /// (its path is the target).
    ArtworkRequest artwork;
};

/// The commands of "veltrona library ...", on component libraries and their text source.
enum class LibraryCommand { Build, List, Show };

struct LibraryRequest {
    LibraryCommand command = LibraryCommand::List;
    QString sourcePath;     ///< Build: the text source read.
    QString libraryPath;    ///< Build: the library written; List, Show: the library read.
    QString componentName;  ///< Show: the component shown.
};

struct CommandLineRequest {
    CommandKind kind = CommandKind::Editor;
    QString boardToOpen;  ///< Editor: the board opened at start; empty for none.
    ExportRequest exportRequest;
    LibraryRequest libraryRequest;
    QString message;  ///< Usage: the one-line error; Help: the help text; Version: the version.
};

/// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  ///< A file could not be read or written.
inline constexpr int kExitUsage = 2;   ///< The command line itself is wrong.

/// Parses the arguments (the program's name first), one parser for every form:
///   veltrona [BOARD.trx]
///   veltrona export gerber BOARD.trx DIR [--pad-drill MM] [--copper-side top|bottom]
///   veltrona export pdf|svg BOARD.trx FILE [--page a4|letter] [ARTWORK OPTIONS]
///   veltrona export png BOARD.trx FILE [--dpi N] [ARTWORK OPTIONS]
///   with ARTWORK OPTIONS [--what board|components|both] [--mirror] [--negative]
///                        [--scale-x PCT] [--scale-y PCT]
///   veltrona library build SOURCE.txt OUT.lib | list LIB | show LIB NAME
///   veltrona --version | --help
CommandLineRequest ParseCommandLine(const QStringList& arguments);

/// The program's version as --version and the files' attributes give it.
QString ProgramVersion();

/// Runs an export as the editor would: board.cfg and board.lib are read from the working
/// folder, then the board, then the files are written. A target that is the board file itself
/// (the same file through a link, say) is refused before anything is written ("veltrona:
/// TARGET: The export would overwrite its own board file."). Reports success on `out` and any
/// failure as one line on `err` ("veltrona: PATH: MESSAGE."); returns the exit status.
int RunExport(const ExportRequest& request, QTextStream& out, QTextStream& err);

/// Runs a library command:
///   Build reads the text source, reports every problem as "SOURCE:LINE: ..." on `err` and,
///   when the library would pass the 12000 bytes a library holds, by how many bytes; with any
///   problem nothing is written, else the library replaces OUT.lib whole.
///   List writes one line per component (its name as the source writes it, its pads, its
///   bytes) and the bytes used of the 12000.
///   Show writes the component as a text source that builds a library of it alone.
/// Returns the exit status: kExitFailed for a file that cannot be read or written, a source
/// that breaks a rule, a library that does not decode or a name it lacks.
int RunLibraryCommand(const LibraryRequest& request, QTextStream& out, QTextStream& err);

/// Runs a request that needs no window (export, library, version, help, usage error) and returns the
/// exit status. An export runs on the offscreen platform whatever Qt options (-platform,
/// -display) argv holds, so it needs no display.
int RunWithoutWindow(const CommandLineRequest& request, int argc, char** argv);

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <memory>

#include "components/ComponentLibrary.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "platform/SameFile.h"
#include "settings/ConfigFile.h"
#include "settings/FileLocations.h"
#include "settings/ProgramSettings.h"
#include "components/ComponentState.h"
#include "settings/Settings.h"
#include "tools/LibrarySource.h"

namespace veltrona {

namespace {

/// An export format of the command line: its word, what its target is, and which of the
/// export options it takes. A new format is one more entry here and one more case in
/// RunExport; the options are registered once and shared by every format that takes them.
struct ExportFormatEntry {
    ExportFormat format;
    // The word typed after "export"; findFormat compares it exactly, so "PDF" is not found.
    const char* name;
    // Used only in the message for a wrong number of operands.
    const char* target;
    // Names without the leading dashes. A format with fewer than six leaves the remaining slots
    // null, as gerber does with its two, so each loop over them tests for null before making a
    // string.
    std::array<const char*, 6> options;
};
// Each option name here must also be registered in ParseCommandLine, because the parser is asked
// about it by name and does not know an unregistered one. The order of entries is the order in
// which messages list the formats.
constexpr std::array kExportFormats{
    ExportFormatEntry{ExportFormat::Gerber, "gerber", "DIR", {"pad-drill", "copper-side"}},
    ExportFormatEntry{ExportFormat::Pdf, "pdf", "FILE.pdf",
                      {"page", "what", "mirror", "negative", "scale-x", "scale-y"}},
    ExportFormatEntry{ExportFormat::Svg, "svg", "FILE.svg",
                      {"page", "what", "mirror", "negative", "scale-x", "scale-y"}},
    ExportFormatEntry{ExportFormat::Png, "png", "FILE.png",
                      {"dpi", "what", "mirror", "negative", "scale-x", "scale-y"}},
};

/// Every option some export format takes, each once, in the table's order.
QStringList exportOptionNames() {
    // For the present table this gives nine names: pad-drill, copper-side, page, what, mirror,
    // negative, scale-x, scale-y and dpi. The svg entry adds nothing, as pdf has already brought
    // its six.
    QStringList names;
    for (const ExportFormatEntry& entry : kExportFormats) {
        for (const char* o : entry.options) {
            if (o != nullptr && !names.contains(QLatin1String(o))) names << QLatin1String(o);
        }
    }
    return names;
}

/// The formats' words for messages: "gerber, pdf, svg, png".
QString formatNames() {
    QStringList names;
    for (const ExportFormatEntry& entry : kExportFormats) names << QLatin1String(entry.name);
    return names.join(QStringLiteral(", "));
}

// Maps the three picture formats to the artwork exporter's own enumeration. Gerber has no
// counterpart and would come out as Png, so ParseCommandLine calls this only after ruling Gerber
// out. Without a default case, the compiler can warn when a new format is not listed.
ArtworkFormat artworkFormat(ExportFormat format) {
    switch (format) {
        case ExportFormat::Pdf:
            return ArtworkFormat::Pdf;
        case ExportFormat::Svg:
            return ArtworkFormat::Svg;
        case ExportFormat::Gerber:
        case ExportFormat::Png:
            break;
    }
    return ArtworkFormat::Png;
}

// Returns a pointer into the constant table, valid as long as the program runs, or null for an
// unknown word. The caller must test it before use.
const ExportFormatEntry* findFormat(const QString& name) {
    for (const ExportFormatEntry& entry : kExportFormats) {
        if (name == QLatin1String(entry.name)) return &entry;
    }
    return nullptr;
}

// Lets ParseCommandLine refuse an option that is registered but belongs to another format.
bool takesOption(const ExportFormatEntry& entry, const QString& option) {
    for (const char* o : entry.options) {
        if (o != nullptr && option == QLatin1String(o)) return true;
    }
    return false;
}

// Makes a refusal out of a message. Parsing neither prints nor exits: the text travels in the
// request, and RunWithoutWindow writes it to the error stream and returns kExitUsage.
CommandLineRequest usage(const QString& message) {
    CommandLineRequest request;
    request.kind = CommandKind::Usage;
    request.message = message;
    return request;
}

// Written by hand, apart from the tables and constants. A new format, a changed default or a
// changed limit, such as the 90 to 110 per cent, must be entered here as well. ParseCommandLine
// appends the parser's own list of options.
QString usageText() {
    return QStringLiteral(
        "Usage:\n"
        "  veltrona [BOARD.trx]\n"
        "      Starts the editor, with the board open when one is named.\n"
        "  veltrona export gerber BOARD.trx DIR [--pad-drill MM] [--copper-side top|bottom]\n"
        "      Writes NAME-copper.gbr, NAME-silkscreen.gbr, NAME-outline.gbr and NAME.drl\n"
        "      into DIR, without opening a window. board.cfg and board.lib are found as\n"
        "      the editor finds them: the working folder, the user's, the installed one.\n"
        "  veltrona export pdf BOARD.trx FILE.pdf [--page a4|letter] [ARTWORK OPTIONS]\n"
        "  veltrona export svg BOARD.trx FILE.svg [--page a4|letter] [ARTWORK OPTIONS]\n"
        "      Writes the artwork as vector drawing at true size (one board unit is\n"
        "      0.254 mm) times the calibration, on a page the size of the board outline and\n"
        "      its margin, or centred on an A4 or Letter page.\n"
        "  veltrona export png BOARD.trx FILE.png [--dpi N] [ARTWORK OPTIONS]\n"
        "      Writes the print picture at N dots per inch (default 600) at true size, the\n"
        "      resolution stored in the file.\n"
        "      ARTWORK OPTIONS: [--what board|components|both] [--mirror] [--negative]\n"
        "      [--scale-x PCT] [--scale-y PCT] (calibration, 90 to 110, default 100).\n"
        "  veltrona library build SOURCE.txt OUT.lib\n"
        "      Makes the component library OUT.lib of a text source, in the format of the\n"
        "      shipped library's source share/veltrona/board.lib.txt. Each problem is given\n"
        "      with its line, a library over 12000 bytes with the bytes over; with any\n"
        "      problem nothing is written. Built into ~/.local/share/veltrona/board.lib it\n"
        "      is the library the editor and the exports read outside a folder of their own.\n"
        "  veltrona library list LIB\n"
        "      Lists the library's components with their pads and bytes, and the bytes\n"
        "      used of the 12000 a library holds.\n"
        "  veltrona library show LIB NAME\n"
        "      Writes the component NAME as text source, to copy and edit.\n"
        "  veltrona --version\n"
        "  veltrona --help\n");
}

/// "library build SOURCE.txt OUT.lib", "library list LIB" or "library show LIB NAME".
CommandLineRequest parseLibraryCommand(const QStringList& args) {
    struct Form {
        LibraryCommand command;
        const char* name;
        const char* operands;
        // Operands after the two words "library" and the command.
        qsizetype count;
    };
    static constexpr std::array kForms{
        Form{LibraryCommand::Build, "build", "SOURCE.txt and OUT.lib", 2},
        Form{LibraryCommand::List, "list", "LIB", 1},
        Form{LibraryCommand::Show, "show", "LIB and NAME", 2},
    };
    // args[0] is "library" itself. This test also protects the reads of args[1] below.
    if (args.size() < 2) return usage(QStringLiteral("library needs a command: build, list, show"));
    for (const Form& form : kForms) {
        if (args[1] != QLatin1String(form.name)) continue;
        // The two command words are added to the operands: build needs 2 + 2 = 4 words, so
        // "library build a.txt" with 3 is refused. Extra words are refused too, and the reads of
        // args[2] and args[3] below rely on this.
        if (args.size() != form.count + 2) {
            return usage(QStringLiteral("library %1 needs %2")
                             .arg(QLatin1String(form.name), QLatin1String(form.operands)));
        }
        CommandLineRequest request;
        request.kind = CommandKind::Library;
        LibraryRequest& l = request.libraryRequest;
        l.command = form.command;
        // For build the library is the output and comes second; for list and show it is the input
        // and comes first.
        if (form.command == LibraryCommand::Build) {
            l.sourcePath = args[2];
            l.libraryPath = args[3];
        } else {
            l.libraryPath = args[2];
            if (form.command == LibraryCommand::Show) l.componentName = args[3];
        }
        return request;
    }
    // Reached only when no form has the given word; a known word with wrong operands has already
    // returned.
    return usage(QStringLiteral("Unknown library command '%1' (known: build, list, show)").arg(args[1]));
}

/// The whole file as bytes; throws IoError.
std::vector<uint8_t> readWholeFile(const QString& path) {
    BinaryReader file(path);
    // The buffer gets the file's full size first, so one read fills it; an empty file gives an
    // empty vector.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(file.size()));
    file.read(bytes.data(), bytes.size());
    file.close();
    return bytes;
}

/// A name as the text source writes it: in quotes, with \", \\ and \xHH escapes.
QString sourceName(const std::string& name) {
    QString text = QStringLiteral("\"");
    for (const char c : name) {
        // char may be signed. Without the cast a byte such as 0xE4 would be negative, and its
        // hexadecimal form would no longer have two digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += QLatin1Char('\\');
            text += QLatin1Char(c);
        } else if (byte < 32 || byte > 126) {
            // Two digits always, in capitals: byte 7 becomes \x07 and byte 228 becomes \xE4.
            // toUpper applies to the digits only, so the x stays small.
            text += QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        } else {
            text += QLatin1Char(c);
        }
    }
    return text + QLatin1Char('"');
}

/// Bytes a component takes in the file: its name record, its start and end markers, its records.
int componentByteSize(const LibraryComponent& component) {
    // The 2 is one byte for each marker. A component without records still takes this much.
    int size = kNameRecordSize + 2;
    for (const LibraryRecord& record : component.records) size += RecordByteSize(record.kind);
    return size;
}

// The formatter works on std::string, so the path goes in and the line comes back as UTF-8, which
// keeps letters outside ASCII intact.
QString problemLine(const QString& path, const LibraryProblem& problem) {
    return QString::fromStdString(
        FormatLibraryProblem(QDir::toNativeSeparators(path).toStdString(), problem));
}

/// Reads and decodes a library file; reports on `err` and returns false when it cannot.
bool loadLibrary(const QString& path, LibrarySource& library, QTextStream& err) {
    std::vector<uint8_t> bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const IoError& error) {
        err << "veltrona: " << QDir::toNativeSeparators(path) << ": " << error.boxText() << Qt::endl;
        return false;
    }
    const std::vector<LibraryProblem> problems = DecodeLibrary(bytes, library);
    // Prints all problems, not just the first. A single one makes the result false, so callers
    // must not use the library then, even if part of it was filled.
    for (const LibraryProblem& problem : problems) err << problemLine(path, problem) << Qt::endl;
    return problems.empty();
}

// Reads the source, parses it, checks the rules, encodes and writes, in that order. The target is
// not opened before the last step, so a source with problems leaves an existing library as it was.
int buildLibrary(const LibraryRequest& request, QTextStream& out, QTextStream& err) {
    const QString source = QDir::toNativeSeparators(request.sourcePath);
    const QString target = QDir::toNativeSeparators(request.libraryPath);
    std::vector<uint8_t> text;
    try {
        text = readWholeFile(request.sourcePath);
    } catch (const IoError& error) {
        err << "veltrona: " << source << ": " << error.boxText() << Qt::endl;
        return kExitFailed;
    }
    LibrarySource library;
    // The view borrows the bytes of text without copying them; text lives until the function ends.
    std::vector<LibraryProblem> problems = ParseLibraryText(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), library);
    // The rules are checked on a source without syntax problems only: a broken line would
    // otherwise show as a rule broken by what is left of its component.
    const bool parsed = problems.empty();
    if (parsed) problems = CheckLibraryRules(library);
    if (!problems.empty()) {
        for (const LibraryProblem& problem : problems) err << problemLine(request.sourcePath, problem) << Qt::endl;
        const int size = LibraryByteSize(library);
        // Adds the total only for a source that parsed, since a partly read one has no meaningful
        // size. With a limit of 12000, a library of 12100 bytes is reported as 100 over.
        if (parsed && size > kLibraryMaxBytes) {
            err << "veltrona: " << source << ": the library takes " << size << " bytes, "
                << size - kLibraryMaxBytes << " bytes over the " << kLibraryMaxBytes
                << " a library holds" << Qt::endl;
        }
        err << "veltrona: " << target << " was not written" << Qt::endl;
        return kExitFailed;
    }
    try {
        // Encoding finishes before the writer is made, so the target is not touched until all its
        // bytes are ready.
        const std::vector<uint8_t> bytes = EncodeLibrary(library);
        BinaryWriter file(request.libraryPath);
        file.write(bytes.data(), bytes.size());
        // Inside the try block, so a failure while finishing the file ends in kExitFailed and the
        // "Built" line is not printed.
        file.commit();
    } catch (const IoError& error) {
        err << "veltrona: " << target << ": " << error.boxText() << Qt::endl;
        return kExitFailed;
    }
    const int size = LibraryByteSize(library);
    // The subtraction cannot go below zero as long as CheckLibraryRules refuses a library over the
    // limit.
    out << "Built " << target << ": " << library.components.size() << " components, " << size
        << " of " << kLibraryMaxBytes << " bytes (" << kLibraryMaxBytes - size << " left)." << Qt::endl;
    return kExitOk;
}

// Writes one line per component and then the total. A file that does not decode without problems
// lists nothing; loadLibrary has already reported why.
int listLibrary(const LibraryRequest& request, QTextStream& out, QTextStream& err) {
    LibrarySource library;
    if (!loadLibrary(request.libraryPath, library, err)) return kExitFailed;
    for (const LibraryComponent& component : library.components) {
        // Only records of kind kShapePad count as pads; the others still add to the bytes.
        const auto pads = std::count_if(component.records.begin(), component.records.end(),
                                        [](const LibraryRecord& r) { return r.kind == kShapePad; });
        // Columns of 16, 3 and 6 characters. The 16 include the quotes and any escapes; a longer
        // name is not cut but pushes its line to the right.
        out << sourceName(component.name).leftJustified(16) << QString::number(pads).rightJustified(3)
            << (pads == 1 ? " pad " : " pads") << QString::number(componentByteSize(component)).rightJustified(6)
            << " bytes" << Qt::endl;
    }
    const int size = LibraryByteSize(library);
    out << library.components.size() << " components, " << size << " of " << kLibraryMaxBytes
        << " bytes used";
    // Two branches keep the printed number from being negative: with a limit of 12000, 11900 bytes
    // show 100 left and 12100 show 100 over.
    if (size <= kLibraryMaxBytes) {
        out << " (" << kLibraryMaxBytes - size << " left)." << Qt::endl;
    } else {
        out << " (" << size - kLibraryMaxBytes << " over)." << Qt::endl;
    }
    return kExitOk;
}

// Finds one component by its exact name and writes it in the text form that library build reads.
// If a name occurs twice, the first one is shown.
int showComponent(const LibraryRequest& request, QTextStream& out, QTextStream& err) {
    LibrarySource library;
    if (!loadLibrary(request.libraryPath, library, err)) return kExitFailed;
    // Library names are plain bytes, so the argument is turned into bytes of the local encoding
    // before the comparison, which respects capitals.
    const QByteArray wanted = request.componentName.toLocal8Bit();
    for (const LibraryComponent& component : library.components) {
        if (component.name != std::string_view(wanted.constData(), static_cast<std::size_t>(wanted.size()))) continue;
        // The writer takes a whole library, so the component is copied into one of its own.
        LibrarySource alone;
        alone.components.push_back(component);
        out << QString::fromStdString(WriteLibraryText(alone));
        // No Qt::endl follows the text here, so the stream is flushed by hand.
        out.flush();
        return kExitOk;
    }
    // The name is shown quoted and escaped, as library list prints it, so stray blanks or bytes
    // outside ASCII can be seen.
    err << "veltrona: " << QDir::toNativeSeparators(request.libraryPath) << ": no component named "
        << sourceName(std::string(wanted.constData(), static_cast<std::size_t>(wanted.size())))
        << " (veltrona library list names them)" << Qt::endl;
    return kExitFailed;
}

}  // namespace

QString ProgramVersion() { return QStringLiteral(VELTRONA_VERSION); }

// Turns the arguments into a request without opening files, printing or exiting. The first element
// must be the program's name, which the parser skips. Checks run in a fixed order: syntax, help,
// version, library, editor, export. The first failure returns a Usage request, so a request of
// another kind has passed all checks made here.
CommandLineRequest ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // With this mode "-dpi 300" means the same as "--dpi 300". In Qt's default mode it would be
    // taken as the short options d, p and i. -h and -v still work, as they are names of their
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version."));
    const QCommandLineOption padDrill(
        QStringLiteral("pad-drill"),
        QStringLiteral("Drill of board and component pads in mm (default 0.8); never more than "
                       "a pad's copper diameter less 0.3 mm."),
        QStringLiteral("MM"));
    const QCommandLineOption copperSide(
        QStringLiteral("copper-side"),
        QStringLiteral("Side of the copper layer: bottom (default; components on top) or top."),
        QStringLiteral("top|bottom"));
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral("PDF, SVG: centre the board on an A4 or Letter page (default: a page the "
                       "size of the board)."),
        QStringLiteral("a4|letter"));
    const QCommandLineOption dpi(
        QStringLiteral("dpi"),
        QStringLiteral("PNG: dots per inch, %1 to %2 (default 600).")
            .arg(kMinExportDpi)
            .arg(kMaxExportDpi),
        QStringLiteral("N"));
    const QCommandLineOption what(
        QStringLiteral("what"),
        QStringLiteral("What to print: board (default), components or both."),
        QStringLiteral("board|components|both"));
    const QCommandLineOption mirror(QStringLiteral("mirror"),
                                    QStringLiteral("Mirror the artwork left to right."));
    const QCommandLineOption negative(
        QStringLiteral("negative"),
        QStringLiteral("Copper white on black inside the board outline and its margin."));
    const QCommandLineOption scaleX(
        QStringLiteral("scale-x"),
        QStringLiteral("Calibration across in per cent, %1 to %2 (default 100).")
            .arg(kMinCalibrationPercent)
            .arg(kMaxCalibrationPercent),
        QStringLiteral("PCT"));
    const QCommandLineOption scaleY(
        QStringLiteral("scale-y"),
        QStringLiteral("Calibration down in per cent, %1 to %2 (default 100).")
            .arg(kMinCalibrationPercent)
            .arg(kMaxCalibrationPercent),
        QStringLiteral("PCT"));
    // The parser recognises only what is in this list, so a new option must be added here besides
    // being declared above.
    for (const QCommandLineOption* o : {&help, &version, &padDrill, &copperSide, &page, &dpi,
                                        &what, &mirror, &negative, &scaleX, &scaleY}) {
        parser.addOption(*o);
    }
    // Only feeds the help text. The parser does not check the number of operands; the code below
    // does.
    parser.addPositionalArgument(QStringLiteral("BOARD.trx"), QStringLiteral("The board to open."));

    // parse() reports an error by its result, where process() would print and end the program
    // itself. An unknown option is refused here, even when --help is given too.
    if (!parser.parse(arguments)) return usage(parser.errorText());
    // Looked at before the operands, so "export nonsense --help" shows the help instead of
    // complaining about the format.
    if (parser.isSet(help)) {
        CommandLineRequest request;
        request.kind = CommandKind::Help;
        // Drops the first two lines of Qt's text, which carry its own short usage line, because
        // usageText already gives every form.
        request.message = usageText() + QLatin1Char('\n') +
                          parser.helpText().section(QLatin1Char('\n'), 2);
        return request;
    }
    if (parser.isSet(version)) {
        CommandLineRequest request;
        request.kind = CommandKind::Version;
        request.message = QStringLiteral("veltrona ") + ProgramVersion();
        return request;
    }

    const QStringList args = parser.positionalArguments();
    const QStringList exportOptions = exportOptionNames();
    // "library" and "export" are command words only in first place. A board file with such a name
    // can still be opened as "./export".
    if (!args.isEmpty() && args.front() == QLatin1String("library")) {
        for (const QString& o : exportOptions) {
            // The parser accepts export options anywhere, so without this test they would be
            // ignored silently.
            if (parser.isSet(o)) return usage(QStringLiteral("--%1 is an option of export").arg(o));
        }
        return parseLibraryCommand(args);
    }
    // Anything that starts with neither command word, or no operand at all, is a request for the
    // editor.
    if (args.isEmpty() || args.front() != QLatin1String("export")) {
        for (const QString& o : exportOptions) {
            if (parser.isSet(o)) return usage(QStringLiteral("--%1 is an option of export").arg(o));
        }
        if (args.size() > 1) return usage(QStringLiteral("Only one board can be opened"));
        CommandLineRequest request;
        // kind keeps its default. value(0) gives an empty string when there is no operand, where
        // args[0] would be out of range.
        request.boardToOpen = args.value(0);
        return request;
    }

    // Must come before args[1] is read.
    if (args.size() < 2) return usage(QStringLiteral("export needs a format: %1").arg(formatNames()));
    const ExportFormatEntry* format = findFormat(args[1]);
    if (format == nullptr) {
        return usage(QStringLiteral("Unknown export format '%1' (known: %2)").arg(args[1], formatNames()));
    }
    // The four words are export, the format, the board and the target; the reads of args[2] and
    // args[3] below rely on it.
    if (args.size() != 4) {
        return usage(QStringLiteral("export %1 needs BOARD.trx and %2")
                         .arg(QLatin1String(format->name), QLatin1String(format->target)));
    }
    // Refuses options of other formats, such as --dpi with gerber, rather than ignoring them.
    for (const QString& o : exportOptions) {
        if (parser.isSet(o) && !takesOption(*format, o)) {
            return usage(QStringLiteral("--%1 is not an option of export %2")
                             .arg(o, QLatin1String(format->name)));
        }
    }

    CommandLineRequest request;
    request.kind = CommandKind::Export;
    ExportRequest& e = request.exportRequest;
    e.format = format->format;
    e.boardPath = args[2];
    e.target = args[3];
    e.gerber.programVersion = ProgramVersion().toUtf8();
    // The picture formats are finished inside this block, which returns by itself; the code after
    // it is for Gerber only. An option that was not given leaves its field at the default.
    if (e.format != ExportFormat::Gerber) {
        ArtworkRequest& a = e.artwork;
        a.format = artworkFormat(e.format);
        a.path = e.target;
        if (parser.isSet(page)) {
            // Small and capital letters are equal here, so "A4" works, while --what and
            // --copper-side want the exact word. The message quotes the text as typed.
            const QString name = parser.value(page).toLower();
            if (name == QLatin1String("a4")) {
                a.page = ArtworkPage::A4;
            } else if (name == QLatin1String("letter")) {
                a.page = ArtworkPage::Letter;
            } else {
                return usage(QStringLiteral("--page '%1' is neither a4 nor letter").arg(parser.value(page)));
            }
        }
        if (parser.isSet(dpi)) {
            bool ok = false;
            // The C locale makes the number read the same whatever the user's language settings
            // are.
            const int n = QLocale::c().toInt(parser.value(dpi), &ok);
            if (!ok || n < kMinExportDpi || n > kMaxExportDpi) {
                return usage(QStringLiteral("--dpi '%1' is not a resolution from %2 to %3")
                                 .arg(parser.value(dpi))
                                 .arg(kMinExportDpi)
                                 .arg(kMaxExportDpi));
            }
            a.dpi = n;
        }
        if (parser.isSet(what)) {
            const QString choice = parser.value(what);
            if (choice == QLatin1String("board")) {
                a.what = WhatToPrint::BoardOnly;
            } else if (choice == QLatin1String("components")) {
                a.what = WhatToPrint::ComponentsOnly;
            } else if (choice == QLatin1String("both")) {
                a.what = WhatToPrint::Both;
            } else {
                return usage(QStringLiteral("--what '%1' is none of board, components, both").arg(choice));
            }
        }
        a.options.mirror = parser.isSet(mirror);
        a.options.negative = parser.isSet(negative);
        // Pairs each option with the field it sets, so both scales share one check and one
        // message.
        for (const auto& [option, target] : {std::pair{&scaleX, &a.options.scaleX},
                                             std::pair{&scaleY, &a.options.scaleY}}) {
            if (!parser.isSet(*option)) continue;
            bool ok = false;
            const QString text = parser.value(*option);
            const double percent = QLocale::c().toDouble(text, &ok);
            // The range test is negated on purpose: "nan" reads as a number, but every comparison
            // with it is false, so this form refuses it. Testing for too small or too large would
            // let it through.
            if (!ok || !(percent >= kMinCalibrationPercent && percent <= kMaxCalibrationPercent)) {
                return usage(QStringLiteral("--%1 '%2' is not a percentage from %3 to %4")
                                 .arg(option->names().front(), text)
                                 .arg(kMinCalibrationPercent)
                                 .arg(kMaxCalibrationPercent));
            }
            *target = percent;
        }
        return request;
    }
    if (parser.isSet(padDrill)) {
        bool ok = false;
        const QString text = parser.value(padDrill);
        const double mm = QLocale::c().toDouble(text, &ok);
        // Negated for the same reason as the scale check, so that "nan" is refused.
        if (!ok || !(mm >= ProgramSettings::kMinPadDrillMm && mm <= ProgramSettings::kMaxPadDrillMm)) {
            return usage(QStringLiteral("--pad-drill '%1' is not a size from %2 to %3 mm")
                             .arg(text)
                             .arg(ProgramSettings::kMinPadDrillMm)
                             .arg(ProgramSettings::kMaxPadDrillMm));
        }
        e.gerber.padDrillMm = mm;
    }
    if (parser.isSet(copperSide)) {
        const QString side = parser.value(copperSide);
        if (side == QLatin1String("top")) {
            e.gerber.copperSide = CopperSide::Top;
        } else if (side == QLatin1String("bottom")) {
            e.gerber.copperSide = CopperSide::Bottom;
        } else {
            return usage(QStringLiteral("--copper-side '%1' is neither top nor bottom").arg(side));
        }
    }
    return request;
}

// Loads settings, board and library, in that order, then hands them to the exporter of the format.
// Failures differ in weight: unreadable settings only give a warning, an unreadable board ends the
// export, and an unreadable library ends it only if the board has components. Needs a
// QGuiApplication, which RunWithoutWindow creates before the call.
int RunExport(const ExportRequest& request, QTextStream& out, QTextStream& err) {
    // Prints the error and returns the exit code, so a handler can report and leave in one
    // statement.
    const auto fail = [&err](const QString& path, const IoError& error) {
        err << "veltrona: " << QDir::toNativeSeparators(path) << ": " << error.boxText() << Qt::endl;
        return kExitFailed;
    };
    // The settings and the library as the editor reads them at start-up.
    // board.cfg and board.lib are found where the editor finds them (the working folder, the
    // user's folders, the installed ones), so an installed program exports from any folder.
    const SearchFolders folders = SearchFolders::forThisProgram();
    const QString configuration = FindConfiguration(folders);
    const QString library = FindLibrary(folders);
    // What an export reads: the settings of board.cfg, the board and the component library.
    Settings settings;
    // Set before the configuration is read, so that whatever the file sets replaces these values.
    settings.display.componentWidth = 2;
    settings.display.showComponents = true;
    // Both objects live on the heap instead of the stack and are freed on every return path.
    const auto board = std::make_unique<BoardModel>();
    const auto components = std::make_unique<ComponentState>();
    try {
        ReadConfiguration(configuration, {settings.colors, settings.display, settings.print});
    } catch (const IoError& error) {
        // No return here: the export goes on, and the warning goes to the error stream so that it
        // does not mix with the summary.
        err << "veltrona: warning: " << QDir::toNativeSeparators(configuration) << ": "
            << error.message() << "; using the built-in settings." << Qt::endl;
    }
    try {
        LoadBoardFile(*board, request.boardPath);
    } catch (const IoError& error) {
        return fail(request.boardPath, error);
    }
    try {
        ReadComponentLibrary(components->library, library);
    } catch (const IoError& error) {
        // Without the library the components would lose their pads and outlines.
        if (board->compCount > 0) return fail(library, error);
    }
    switch (request.format) {
        case ExportFormat::Pdf:
        case ExportFormat::Svg:
        case ExportFormat::Png: {
            try {
                // The target is compared with the board's own path before anything is drawn, and a
                // refusal is reported on the target.
                RefuseExportOverBoard(request.artwork.path, request.boardPath);
            } catch (const IoError& error) {
                return fail(request.artwork.path, error);
            }
            const ArtworkExportResult result = ExportArtwork(
                {*board, *components, settings.display.componentWidth},
                request.artwork);
            if (!result.ok()) {
                // A failed write is blamed on the target; other errors are put down to the board,
                // whose content was being drawn.
                const QString path = result.writeFailed ? request.target : request.boardPath;
                err << "veltrona: " << QDir::toNativeSeparators(path) << ": " << result.error
                    << Qt::endl;
                return kExitFailed;
            }
            out << result.summary << Qt::endl;
            return kExitOk;
        }
        case ExportFormat::Gerber: {
            // The request is const, so the options are copied before the component width from the
            // settings is added.
            GerberOptions options = request.gerber;
            options.componentWidth = settings.display.componentWidth;
            GerberFiles files;
            try {
                // Building and writing have separate try blocks so that each error names the right
                // path: the board for its content, the target folder for writing. All files are
                // built in memory first, so an error in the board comes before any of them is
                // written.
                files = BuildGerberFiles(*board, components->library, options);
            } catch (const IoError& error) {
                return fail(request.boardPath, error);
            }
            try {
                const QStringList paths = WriteGerberFiles(files, request.target, request.boardPath);
                // Printed only once the writer has returned the paths, so a failed write gives no
                // summary.
                out << GerberExportSummary(files, paths) << Qt::endl;
            } catch (const IoError& error) {
                return fail(request.target, error);
            }
            return kExitOk;
        }
    }
    // Reached only with a value outside the enumeration, since each case above returns.
    return kExitFailed;
}

// Each command reports its own errors and returns the exit code, which is passed on unchanged.
// None of them needs a GUI application.
int RunLibraryCommand(const LibraryRequest& request, QTextStream& out, QTextStream& err) {
    switch (request.command) {
        case LibraryCommand::Build:
            return buildLibrary(request, out, err);
        case LibraryCommand::List:
            return listLibrary(request, out, err);
        case LibraryCommand::Show:
            return showComponent(request, out, err);
    }
    return kExitUsage;
}

// Carries out every kind of request except the editor and returns the process exit code. Results
// go to standard output and errors to standard error, so a script can separate them. argc and argv
// serve only to name the application object.
int RunWithoutWindow(const CommandLineRequest& request, int argc, char** argv) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (request.kind) {
        case CommandKind::Help:
            // Without Qt::endl the text is written when the stream is destroyed at return.
            out << request.message;
            return kExitOk;
        case CommandKind::Version:
            out << request.message << Qt::endl;
            return kExitOk;
        case CommandKind::Usage:
            err << "veltrona: " << request.message << " (see veltrona --help)" << Qt::endl;
            return kExitUsage;
        case CommandKind::Library:
            return RunLibraryCommand(request.libraryRequest, out, err);
        case CommandKind::Export: {
            // Texts need fonts, which need a GUI application; the offscreen platform gives one
            // without a display. The application sees only the program's name: Qt's own
            // options (-platform xcb, -display ...) would choose a platform over the offscreen
            // one and need a display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // A writable array, because argv takes char* and a string literal is constant. It
            // stands in when the process was started without a name.
            static char programName[] = "veltrona";
            // QGuiApplication keeps a reference to the count and the pointer to the array, so both
            // must outlive it; declared before app, they are destroyed after it.
            int appArgc = 1;
            char* appArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr};
            // Stays alive until RunExport has returned, because fonts and drawing depend on it.
            QGuiApplication app(appArgc, appArgv);
            return RunExport(request.exportRequest, out, err);
        }
        // The editor needs a window, so this function does not start it; a caller that passes such
        // a request gets kExitUsage.
        case CommandKind::Editor:
            break;
    }
    return kExitUsage;
}

}  // namespace veltrona

/*
 * Turns the program's arguments into a request and carries out the requests that need no editor
 * window. ParseCommandLine() only decides: it prints nothing and returns wrong input as a Usage
 * request with a message. RunWithoutWindow() then prints the text or hands an export to
 * RunExport(), and its result is the exit status. An Editor request has no work here, so the
 * caller has to tell it apart first. Export formats are looked up in one table, which also says
 * which options each accepts.
 */
#include "view/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <array>
#include <memory>

#include "components/ComponentLibrary.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"
#include "settings/ProgramSettings.h"
#include "view/EditorState.h"

namespace veltrona {

namespace {

// Names without a folder, so they are resolved against the working folder and not against the
// board's.
const QString kConfigFileName = QStringLiteral("board.cfg");
const QString kLibraryFileName = QStringLiteral("board.lib");

/// An export format of the command line: its word, what its target is, and which of the
/// export options it takes. A new format is one more entry here and one more case in
/// RunExport; the options are registered once and shared by every format that takes them.
struct ExportFormatEntry {
    ExportFormat format;
    const char* name;
    const char* target;
    // Unused places are null: gerber fills two of the four. Code that walks the array has to skip
    // them, as takesOption() does.
    std::array<const char*, 4> options;
};
constexpr std::array kExportFormats{
    ExportFormatEntry{ExportFormat::Gerber, "gerber", "DIR", {"pad-drill", "copper-side"}},
};

// The match is exact, so "Gerber" is not found. The result points into the constant table and
// stays valid; null means an unknown format.
const ExportFormatEntry* findFormat(const QString& name) {
    for (const ExportFormatEntry& entry : kExportFormats) {
        if (name == QLatin1String(entry.name)) return &entry;
    }
    return nullptr;
}

bool takesOption(const ExportFormatEntry& entry, const QString& option) {
    for (const char* o : entry.options) {
        if (o != nullptr && option == QLatin1String(o)) return true;
    }
    return false;
}

CommandLineRequest usage(const QString& message) {
    CommandLineRequest request;
    request.kind = CommandKind::Usage;
    request.message = message;
    return request;
}

QString usageText() {
    return QStringLiteral(
        "Usage:\n"
        "  veltrona [BOARD.trx]\n"
        "      Starts the editor, with the board open when one is named.\n"
        "  veltrona export gerber BOARD.trx DIR [--pad-drill MM] [--copper-side top|bottom]\n"
        "      Writes NAME-copper.gbr, NAME-silkscreen.gbr, NAME-outline.gbr and NAME.drl\n"
        "      into DIR, without opening a window. board.cfg and board.lib are read from\n"
        "      the working folder, as the editor reads them.\n"
        "  veltrona --version\n"
        "  veltrona --help\n");
}

}  // namespace

QString ProgramVersion() { return QStringLiteral(VELTRONA_VERSION); }

CommandLineRequest ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Makes "-help" mean the long option "help" instead of the single letters h, e, l and p.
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
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(padDrill);
    parser.addOption(copperSide);
    parser.addPositionalArgument(QStringLiteral("BOARD.trx"), QStringLiteral("The board to open."));

    // parse() reports a failure through its result, where process() would print and end the
    // program. It expects the program's name as the first argument and skips it.
    if (!parser.parse(arguments)) return usage(parser.errorText());
    // Help comes before version and before any check of the positional words, so "export --help"
    // shows the help instead of complaining about a missing format.
    if (parser.isSet(help)) {
        CommandLineRequest request;
        request.kind = CommandKind::Help;
        // Leaves out the first two lines of Qt's text, where its own usage line stands, because
        // usageText() already gives the usage.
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
    const QStringList exportOptions{QStringLiteral("pad-drill"), QStringLiteral("copper-side")};
    // Only the exact first word "export" selects exporting; any other word is taken as a board to
    // open. A board file named just "export" can be opened as "./export".
    if (args.isEmpty() || args.front() != QLatin1String("export")) {
        for (const QString& o : exportOptions) {
            // An export option without the export command is refused instead of being silently
            // ignored.
            if (parser.isSet(o)) return usage(QStringLiteral("--%1 is an option of export").arg(o));
        }
        if (args.size() > 1) return usage(QStringLiteral("Only one board can be opened"));
        CommandLineRequest request;
        // value(0) gives an empty string when no board was named, where args[0] would be out of
        // range.
        request.boardToOpen = args.value(0);
        return request;
    }

    if (args.size() < 2) return usage(QStringLiteral("export needs a format: gerber"));
    const ExportFormatEntry* format = findFormat(args[1]);
    if (format == nullptr) {
        return usage(QStringLiteral("Unknown export format '%1' (known: gerber)").arg(args[1]));
    }
    // The count includes "export" and the format: export, gerber, BOARD.trx, DIR makes 4. The
    // format is looked up first so that this message can name its target.
    if (args.size() != 4) {
        return usage(QStringLiteral("export %1 needs BOARD.trx and %2")
                         .arg(QLatin1String(format->name), QLatin1String(format->target)));
    }
    // The parser accepts the options of every format, so one that this format does not take has to
    // be caught here.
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
    // Without the option, padDrillMm keeps the default of the request's Gerber options.
    if (parser.isSet(padDrill)) {
        bool ok = false;
        const QString text = parser.value(padDrill);
        // The C locale reads "0.8" with a decimal point whatever the user's own locale is.
        const double mm = QLocale::c().toDouble(text, &ok);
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

// Loads settings, board and library into a fresh state, builds all the files in memory and only
// then writes them. Failures differ in weight: unreadable settings give a warning, an unreadable
// board ends the export, and an unreadable library ends it only when the board has components.
int RunExport(const ExportRequest& request, QTextStream& out, QTextStream& err) {
    const auto fail = [&err](const QString& path, const IoError& error) {
        err << "veltrona: " << QDir::toNativeSeparators(path) << ": " << error.boxText() << Qt::endl;
        return kExitFailed;
    };
    // The settings and the library as the editor reads them at start-up.
    auto state = std::make_unique<EditorState>();
    // The defaults have to be in place before the configuration is read, since the export goes on
    // when that read fails.
    state->setDefaults();
    try {
        ReadConfiguration(kConfigFileName, {state->settings.colors, state->settings.display, state->settings.print});
    } catch (const IoError& error) {
        err << "veltrona: warning: " << kConfigFileName << ": " << error.message()
            << "; using the built-in settings." << Qt::endl;
    }
    try {
        LoadBoardFile(state->document.board, request.boardPath);
    } catch (const IoError& error) {
        return fail(request.boardPath, error);
    }
    try {
        ReadComponentLibrary(state->components.library, kLibraryFileName);
    } catch (const IoError& error) {
        // Without the library the components would lose their pads and outlines.
        if (state->document.board.compCount > 0) return fail(kLibraryFileName, error);
    }
    switch (request.format) {
        case ExportFormat::Gerber: {
            GerberOptions options = request.gerber;
            // The component width comes from the display settings, not from the command line. It
            // is set in a copy because the request is const.
            options.componentWidth = state->settings.display.ComponentWidth;
            GerberFiles files;
            try {
                files = BuildGerberFiles(state->document.board, state->components.library, options);
            } catch (const IoError& error) {
                // Building errors are reported under the board's path, while writing errors below
                // are reported under the target folder.
                return fail(request.boardPath, error);
            }
            try {
                const QStringList paths = WriteGerberFiles(files, request.target, request.boardPath);
                out << GerberExportSummary(files, paths) << Qt::endl;
            } catch (const IoError& error) {
                return fail(request.target, error);
            }
            return kExitOk;
        }
    }
    // Reached only by a format without a case above, as the Gerber case returns on every path.
    return kExitFailed;
}

int RunWithoutWindow(const CommandLineRequest& request, int argc, char** argv) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (request.kind) {
        case CommandKind::Help:
            // No endl here: the text is flushed when `out` is destroyed on return.
            out << request.message;
            return kExitOk;
        case CommandKind::Version:
            out << request.message << Qt::endl;
            return kExitOk;
        case CommandKind::Usage:
            err << "veltrona: " << request.message << " (see veltrona --help)" << Qt::endl;
            return kExitUsage;
        case CommandKind::Export: {
            // Texts need fonts, which need a GUI application; the offscreen platform gives one
            // without a display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // The platform plugin is chosen in this constructor, so the variable has to be set
            // before it. `app` must live until RunExport() has returned.
            QGuiApplication app(argc, argv);
            return RunExport(request.exportRequest, out, err);
        }
        case CommandKind::Editor:
            break;
    }
    return kExitUsage;
}

}  // namespace veltrona

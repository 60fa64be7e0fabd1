/*
 * Checks what a user of the command line sees: exit status, standard output, standard error and
 * the files an export leaves behind. Most tests start the program as a child process through the
 * fixture, which prepares a fresh folder with a sample board and an empty output folder. The
 * remaining ones call the parser or the export directly, either because no process is needed or
 * because a disk fault has to be injected. Status 0 means success, 1 an export that failed on its
 * files, and 2 arguments that were rejected.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "core/printing/GerberTestSupport.h"
#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"
#include "view/CommandLine.h"

// The command line: the built program run as a process in a folder holding board.cfg and the
// shipped board.lib, as the editor finds them.

namespace veltrona {
namespace {

using namespace veltrona::testing;

// A status of -1 marks a child that crashed; a normal exit on a POSIX system gives 0 to 255, so
// the two cannot be confused.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

class CommandLineTest : public ::testing::Test {
protected:
    // The shipped library has to be written first because board.lib is read back from the same
    // folder. The editor state is local to this method: the child processes see nothing but the
    // files saved here. A failed ASSERT in SetUp makes GoogleTest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        writeShippedLibrary(work.path());
        auto state = std::make_unique<EditorState>();
        state->setDefaults();
        WriteConfiguration(work.filePath("board.cfg"), state->settings.colors, state->settings.display, state->settings.print);
        ReadComponentLibrary(state->components.library, work.filePath("board.lib"));
        fillEveryKindBoard(state->document.board);
        SaveBoardFile(state->document.board, work.filePath("every.trx"));
        ASSERT_TRUE(QDir(work.path()).mkdir("out"));
    }

    // Relative arguments such as "every.trx" resolve against the work folder, which lets the
    // expected messages contain names exactly as typed. The settings folder is redirected into it
    // too, so the user's own settings cannot influence a result.
    Result run(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(work.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");  // the export chooses the offscreen platform itself
        // Without DISPLAY, and with a private runtime folder where no Wayland socket is found, the
        // child cannot lean on the desktop session of whoever runs the tests.
        env.remove("DISPLAY");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("XDG_CONFIG_HOME", work.filePath("config"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELTRONA_PROGRAM), arguments);
        // EXPECT is used because the ASSERT macros need a function returning void.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QTemporaryDir work;
    QTemporaryDir runtime;
};

TEST_F(CommandLineTest, ExportWritesTheFourFilesWithTheOptionsGiven) {
    // Both options differ from the defaults, 0.8 mm and bottom, so an ignored option would show up
    // in the files: 1.0 becomes C1.000 in the drill file and top becomes L1,Top in the copper
    // file.
    const Result r = run({"export", "gerber", "every.trx", "out", "--pad-drill", "1.0",
                          "--copper-side", "top"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    EXPECT_TRUE(r.out.startsWith("Wrote every-copper.gbr, every-silkscreen.gbr, every-outline.gbr, every.drl"))
        << r.out.toStdString();
    // The note about smaller holes belongs to a successful run: it goes to standard output, with
    // status 0 and an empty standard error.
    EXPECT_TRUE(r.out.contains("pad holes made smaller")) << r.out.toStdString();
    // The listing is sorted by name, which puts the outline before the silkscreen, unlike the
    // order in the printed message.
    EXPECT_EQ(entries(work.filePath("out")),
              (QStringList{"every-copper.gbr", "every-outline.gbr", "every-silkscreen.gbr", "every.drl"}));
    EXPECT_TRUE(fileBytes(work.filePath("out/every-copper.gbr")).contains("TF.FileFunction,Copper,L1,Top*"));
    EXPECT_TRUE(fileBytes(work.filePath("out/every.drl")).contains("C1.000\n"));
}

TEST_F(CommandLineTest, EachFailureExitsWithOneLineOnStandardError) {
    QByteArray whole = fileBytes(work.filePath("every.trx"));
    putFile(work.filePath("short.trx"), whole.left(whole.size() - 3));
    QByteArray corrupt = whole;
    // Read low byte first, the two bytes give 0x7FFF, or 32767. The file keeps its length, so it
    // differs from the truncated board above.
    corrupt[10] = char(0xFF);  // the component count: far above its table's 200
    corrupt[11] = char(0x7F);
    putFile(work.filePath("corrupt.trx"), corrupt);
    putFile(work.filePath("afile"), "x");
    // Status 1 rows have well-formed arguments and fail on a file or folder; status 2 rows are
    // refused for the arguments themselves and point to --help.
    const struct {
        QStringList arguments;
        int status;
        QString message;  ///< The whole of standard error; "*" at the end matches any rest.
    } cases[] = {
        {{"export", "gerber", "missing.trx", "out"}, 1, "veltrona: missing.trx: File not found.\n"},
        {{"export", "gerber", "short.trx", "out"}, 1, "veltrona: short.trx: Read beyond end of file.\n"},
        {{"export", "gerber", "corrupt.trx", "out"}, 1, "veltrona: corrupt.trx: *"},
        {{"export", "gerber", "every.trx", "nofolder"}, 1, "veltrona: nofolder: File not found.\n"},
        {{"export", "gerber", "every.trx", "afile"}, 1, "veltrona: afile: File access denied.\n"},
        {{"export", "gerber", "every.trx"}, 2, "veltrona: export gerber needs BOARD.trx and DIR (see veltrona --help)\n"},
        {{"export", "plot", "every.trx", "out"}, 2, "veltrona: Unknown export format 'plot' (known: gerber) (see veltrona --help)\n"},
        {{"export", "gerber", "every.trx", "out", "--pad-drill", "wide"}, 2, "veltrona: --pad-drill 'wide' is not a size from 0.1 to 6.35 mm (see veltrona --help)\n"},
        {{"export", "gerber", "every.trx", "out", "--copper-side", "left"}, 2, "veltrona: --copper-side 'left' is neither top nor bottom (see veltrona --help)\n"},
        {{"every.trx", "--pad-drill", "1"}, 2, "veltrona: --pad-drill is an option of export (see veltrona --help)\n"},
        {{"--frobnicate"}, 2, "veltrona: Unknown option 'frobnicate'. (see veltrona --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        if (c.message.endsWith('*')) {
            EXPECT_TRUE(r.err.startsWith(c.message.chopped(1))) << r.err.toStdString();
            // The prefix check leaves the rest of the text open, so the one-line rule needs its
            // own test; the exact comparison below covers it already.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        } else {
            EXPECT_EQ(r.err, c.message);
        }
        // All cases share one output folder, so it must be empty after each of them.
        EXPECT_TRUE(entries(work.filePath("out")).isEmpty());
    }
}

TEST_F(CommandLineTest, VersionAndHelpGoToStandardOutput) {
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "veltrona " + ProgramVersion() + "\n");
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("veltrona export gerber BOARD.trx DIR [--pad-drill MM] [--copper-side top|bottom]"));
    EXPECT_TRUE(help.out.contains("--pad-drill <MM>"));
    EXPECT_EQ(help.err, QString());
}

TEST(CommandLine, ParsesTheEditorFormsWithoutStartingAnything) {
    // The first element stands for the program name, as in argv[0], and is not taken as a board.
    const CommandLineRequest none = ParseCommandLine({"veltrona"});
    EXPECT_EQ(none.kind, CommandKind::Editor);
    EXPECT_TRUE(none.boardToOpen.isEmpty());
    const CommandLineRequest one = ParseCommandLine({"veltrona", "my board.trx"});
    EXPECT_EQ(one.kind, CommandKind::Editor);
    EXPECT_EQ(one.boardToOpen, "my board.trx");
    EXPECT_EQ(ParseCommandLine({"veltrona", "a.trx", "b.trx"}).kind, CommandKind::Usage);
    const CommandLineRequest e = ParseCommandLine({"veltrona", "export", "gerber", "a.trx", "d"});
    EXPECT_EQ(e.kind, CommandKind::Export);
    // With no options given, the request carries the defaults.
    EXPECT_DOUBLE_EQ(e.exportRequest.gerber.padDrillMm, 0.8);
    EXPECT_EQ(e.exportRequest.gerber.copperSide, CopperSide::Bottom);
}

TEST_F(CommandLineTest, AFullDiskFailsTheExportAndLeavesNoFile) {
    // Run in this process, so the file fault seam can fill the disk.
    const QString old = QDir::currentPath();
    // RunExport resolves its relative paths against this process's current folder, so that folder
    // is switched for the call and restored before the checks.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    ExportRequest request;
    request.boardPath = "every.trx";
    request.target = "out";
    // The second sync reports ENOSPC. The first has succeeded by then, which is why the copper
    // file may remain.
    FailNthFileOp faults(FileOp::Sync, 2, ENOSPC);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    int status = -1;
    {
        // The fault is installed for the export alone; the listing and checks afterwards run on
        // normal file operations.
        ScopedFileFaults scope(faults);
        status = RunExport(request, outStream, errStream);
    }
    QDir::setCurrent(old);
    EXPECT_EQ(status, kExitFailed);
    EXPECT_EQ(err, "veltrona: out: Disk full.\n");
    EXPECT_TRUE(out.isEmpty());
    // The first file was already renamed into place whole; no temporary and no part is left.
    for (const QString& name : entries(work.filePath("out"))) {
        EXPECT_EQ(name, "every-copper.gbr");
    }
}

}  // namespace
}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/CommandLine.h"
#include "app/EditorState.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "core/app/ProgramRun.h"
#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "settings/ConfigFile.h"

// The library commands of the program: "veltrona library build | list | show", run as the
// built program in a folder of their own, and a library built into the user's data folder as
// the editor and the Gerber export find it.

namespace veltrona {
namespace {

using namespace veltrona::testing;

using Result = ProgramResult;

// Three parts, written as a person would: comments, tabs, uneven spaces, a note above one.
// Their sizes in the file, counted by hand: a name record of 13 bytes, the start and end
// markers, 6 bytes a pad, 9 a rect or line, 5 a fill point, 17 an arc.
constexpr const char* kTrimmerBlock =
    "# A 3-pin trimmer, pins 0.1 inch apart.\n"
    "component \"TRIMMER\"\n"
    "  pad 0 0 5\n"
    "\tpad 10 0 5   # the wiper\n"
    "  pad  20  0  5\n"
    "  rect -8 -8 28 8\n"
    "end\n";
// The file holds the name as TP "A", six characters, because the backslashes only keep the inner
// quotes from ending it. The one fill point makes this block cover the 5-byte record.
constexpr const char* kTestPointBlock =
    "component \"TP \\\"A\\\"\"\n"
    "  pad 0 0 6\n"
    "  ellipse -9 -9 9 9\n"
    "  fill 0 8\n"
    "end\n";
// The arc takes eight numbers, so its record is a kind byte and eight 2-byte words, 17 bytes. The
// line has four numbers and takes 1 + 4 * 2 = 9.
constexpr const char* kRelayBlock =
    "component \"RELAY 5V\"\n"
    "  pad 0 0 7\n"
    "  pad 0 40 7\n"
    "  pad 60 0 7\n"
    "  pad 60 40 7\n"
    "  line -10 -10 70 -10\n"
    "  arc -10 -20 10 0 -10 -10 10 -10\n"
    "end\n";
// The 15 is the 13-byte name record plus a start and an end marker. Here that gives 15 + 18 + 9 =
// 42 bytes; the next two constants come to 35 and 65. A change to a block above needs the same
// change in its sum.
constexpr int kTrimmerBytes = 15 + 3 * 6 + 9;
constexpr int kTestPointBytes = 15 + 6 + 9 + 5;
constexpr int kRelayBytes = 15 + 4 * 6 + 9 + 17;

// Googletest makes a new fixture for each test, so every test starts with empty folders and can
// reuse file names such as board.lib.
class LibraryCommandTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a folder
    // that could not be made.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(runtime.isValid());
    }

    /// The built program in the work folder, with the user's folders inside it.
    QProcessEnvironment environment() const {
        // ProgramEnvironment takes DISPLAY away, so Qt is told to use its offscreen platform
        // instead of looking for a screen. The insert also replaces any value inherited from the
        // shell that runs the tests.
        QProcessEnvironment env = ProgramEnvironment(work.path(), runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // The work folder is the current folder of the run, so bare names in the arguments mean the
    // same files as path(name) does in the test. The call blocks until the program ends, so it
    // does not suit a run that opens the editor.
    Result run(const QStringList& arguments) {
        return RunProgram(arguments, work.path(), environment());
    }

    QString path(const QString& name) const { return work.filePath(name); }

    // The user's config and data folders also lie in here, at work/config and work/data. The tests
    // that compare the folder's entries would therefore notice a run that created either one.
    QTemporaryDir work;
    // Kept apart from the work folder so that what a run puts here does not appear among the
    // entries of work.
    QTemporaryDir runtime;
};

TEST_F(LibraryCommandTest, BuildListShowRoundTrip) {
    putFile(path("parts.txt"), QByteArray(kTrimmerBlock) + "\n" + kTestPointBlock + "\n\n" + kRelayBlock);
    const Result built = run({"library", "build", "parts.txt", "parts.lib"});
    ASSERT_EQ(built.status, 0) << built.err.toStdString();
    EXPECT_EQ(built.err, QString());
    // The leading 1 is the byte that ends the name index, present once per library: 1 + 42 + 35 +
    // 65 = 143 bytes, which leaves 11857.
    const int total = 1 + kTrimmerBytes + kTestPointBytes + kRelayBytes;
    EXPECT_EQ(built.out.toStdString(), QStringLiteral("Built parts.lib: 3 components, %1 of 12000 bytes (%2 left).\n")
                                           .arg(total)
                                           .arg(12000 - total)
                                           .toStdString());
    const QByteArray library = fileBytes(path("parts.lib"));
    EXPECT_EQ(library.size(), total);

    const Result listed = run({"library", "list", "parts.lib"});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    // Rows stand in source order, since the listing must keep the order of the library. The names
    // are in their printed form, with the outer quotes and the inner ones escaped.
    struct Row {
        const char* name;
        int pads;
        int bytes;
    } rows[] = {{"\"TRIMMER\"", 3, kTrimmerBytes},
                {"\"TP \\\"A\\\"\"", 1, kTestPointBytes},
                {"\"RELAY 5V\"", 4, kRelayBytes}};
    QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    // Three parts and the summary line; the split drops the empty piece behind the last newline.
    // This has to be fatal because the code below indexes lines[0] to lines[3].
    ASSERT_EQ(lines.size(), 4) << listed.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_TRUE(lines[i].startsWith(QLatin1String(rows[i].name)));
        // The \s before the pad count stops a row of 13 pads from passing as 3, and the $ fixes
        // the byte count as the end of the line. The spacing between the two columns is left open.
        EXPECT_TRUE(lines[i].contains(QRegularExpression(QStringLiteral("\\s%1 pads?\\s+%2 bytes$")
                                                             .arg(rows[i].pads)
                                                             .arg(rows[i].bytes))));
    }
    EXPECT_EQ(lines[3], QStringLiteral("3 components, %1 of 12000 bytes used (%2 left).").arg(total).arg(12000 - total));

    // Each part shown builds a library of that part alone, byte for byte the one its own
    // block builds; the three shown texts together build the whole library again.
    struct Part {
        // The bare name as it is passed on the command line, unlike the quoted and escaped form in
        // rows.
        const char* name;
        const char* block;
    } parts[] = {{"TRIMMER", kTrimmerBlock}, {"TP \"A\"", kTestPointBlock}, {"RELAY 5V", kRelayBlock}};
    QByteArray allShown;
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        const Result shown = run({"library", "show", "parts.lib", part.name});
        ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
        // The newline in the pattern demands at least one line above the component. The builds
        // below read the text back, so that line has to be one the source format accepts.
        EXPECT_TRUE(shown.out.contains(QStringLiteral("\ncomponent ")));
        putFile(path("shown.txt"), shown.out.toUtf8());
        putFile(path("block.txt"), part.block);
        // Both builds must be fatal on failure: a failed build writes nothing, so from the second
        // pass on the comparison would read the files of the pass before.
        ASSERT_EQ(run({"library", "build", "shown.txt", "shown.lib"}).status, 0);
        ASSERT_EQ(run({"library", "build", "block.txt", "block.lib"}).status, 0);
        EXPECT_EQ(fileBytes(path("shown.lib")), fileBytes(path("block.lib")));
        allShown += shown.out.toUtf8();
    }
    putFile(path("all.txt"), allShown);
    const Result again = run({"library", "build", "all.txt", "again.lib"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    // Equal bytes also prove the order of the parts, because the texts were joined in the order
    // the library lists them.
    EXPECT_EQ(fileBytes(path("again.lib")), library);

    // The name starts with that of an existing part, so a lookup by prefix would wrongly succeed.
    const Result missing = run({"library", "show", "parts.lib", "TRIMMER 2"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, QString());
    EXPECT_TRUE(missing.err.contains("no component named \"TRIMMER 2\"")) << missing.err.toStdString();
}

TEST_F(LibraryCommandTest, ABadSourceNamesItsLineAndWritesNothing) {
    struct Case {
        const char* source;
        const char* says;  ///< Standard error holds this.
    } cases[] = {
        {"component \"A\"\n  pad 0 0\nend\n", "bad.txt:2: component \"A\": pad takes 3 numbers (X Y RADIUS), not 2"},
        {"# note\n\ncomponent \"A\"\n  pad 0 0 4\n  circle 1 2 3\nend\n", "bad.txt:5: component \"A\": unknown word \"circle\""},
        {"component \"A\"\n  pad 0 0 300\nend\n", "bad.txt:2: component \"A\": radius: 300 is out of the range 0 .. 255"},
        {"component \"A\"\n  pad 0 0 4\nend\ncomponent \"A\"\n  pad 0 0 4\nend\n",
         "bad.txt:4: component \"A\": the name is used before, on line 1"},
        {"component \"A\"\n  pad 101 0 4\nend\n", "bad.txt:2: component \"A\": pad x 101 (0x0065) holds the byte 101"},
        {"\n\n\ncomponent \"TWELVE CHARS\"\n  pad 0 0 4\nend\n", "bad.txt:4: component \"TWELVE CHARS\": the name has 12 characters"},
        {"component \"A\"\n  pad 0 0 4\n", "bad.txt:1: component \"A\": the component has no \"end\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        putFile(path("bad.txt"), c.source);
        const Result r = run({"library", "build", "bad.txt", "bad.lib"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
        // The closing line must come last, behind the message that names the fault.
        EXPECT_TRUE(r.err.endsWith("veltrona: bad.lib was not written\n")) << r.err.toStdString();
        // The source must be the only entry: no output, no partial file, and nothing left by an
        // earlier case, as all cases share the folder.
        EXPECT_EQ(entries(work.path()), QStringList{"bad.txt"});
    }
}

TEST_F(LibraryCommandTest, AnOverSizeLibraryGivesTheBytesOverAndKeepsTheOldFile) {
    // 62 parts of 30 pads: 15 + 30 * 6 = 195 bytes each, 1 + 62 * 195 = 12091 in all.
    QByteArray source;
    for (int part = 1; part <= 62; ++part) {
        // P1 and P62 cost the same, since a name record has a fixed size whatever the length of
        // the name.
        source += "component \"P" + QByteArray::number(part) + "\"\n";
        // The x values run from 0 to 290 in tens, so no low byte is 101, which the build would
        // refuse before the size mattered.
        for (int pad = 0; pad < 30; ++pad) source += "  pad " + QByteArray::number(pad * 10) + " 0 4\n";
        source += "end\n";
    }
    putFile(path("big.txt"), source);
    // The old content is no valid library, so any rewrite of the file, even a partial one, shows
    // in the comparison below.
    putFile(path("board.lib"), "the old library");
    const Result r = run({"library", "build", "big.txt", "board.lib"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("veltrona: big.txt: the library takes 12091 bytes, 91 bytes over the 12000 a library holds\n"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("component \"P62\"")) << r.err.toStdString();  // the part that passes the limit
    EXPECT_EQ(fileBytes(path("board.lib")), QByteArray("the old library"));
    EXPECT_EQ(entries(work.path()), (QStringList{"big.txt", "board.lib"}));

    // One part fewer fits: 1 + 61 * 195 = 11896 bytes.
    source.truncate(source.lastIndexOf("component \"P62\""));
    putFile(path("big.txt"), source);
    const Result fits = run({"library", "build", "big.txt", "board.lib"});
    EXPECT_EQ(fits.status, 0) << fits.err.toStdString();
    EXPECT_EQ(fileBytes(path("board.lib")).size(), 11896);
}

TEST_F(LibraryCommandTest, WrongFormsAreUsageErrors) {
    // None of the files named here exists. Getting the usage status 2 and not the file error's 1
    // shows that the form is checked before a file is opened.
    struct Case {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"library"}, "veltrona: library needs a command: build, list, show (see veltrona --help)\n"},
        {{"library", "make", "a.txt"}, "veltrona: Unknown library command 'make' (known: build, list, show) (see veltrona --help)\n"},
        {{"library", "build", "a.txt"}, "veltrona: library build needs SOURCE.txt and OUT.lib (see veltrona --help)\n"},
        {{"library", "list"}, "veltrona: library list needs LIB (see veltrona --help)\n"},
        {{"library", "show", "a.lib"}, "veltrona: library show needs LIB and NAME (see veltrona --help)\n"},
        {{"library", "list", "a.lib", "--mirror"}, "veltrona: --mirror is an option of export (see veltrona --help)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.toStdString(), c.says);
    }
    // The form is right this time, so the failure belongs to the run: status 1, not 2.
    const Result none = run({"library", "list", "none.lib"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err.toStdString(), "veltrona: none.lib: File not found.\n");
    // The literal is split before "A" because a hex escape takes in every hex digit that follows
    // it. The bytes are a 13-byte name record, the index end, a start marker and a lone 7, with no
    // end marker. The editor's reader skips unknown bytes, but list has to report them with their
    // offset.
    putFile(path("broken.lib"), QByteArray("\x65\x01" "A") + QByteArray(10, '\0') + "d\x65\x07");
    const Result broken = run({"library", "list", "broken.lib"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.startsWith("broken.lib: offset ")) << broken.err.toStdString();
}

TEST_F(LibraryCommandTest, APartBuiltIntoTheUsersDataFolderIsPlacedAndExported) {
    // The user's part, built where the editor looks after the working folder.
    putFile(path("mine.txt"),
            "component \"MY SENSOR\"\n"
            "  pad 0 0 9\n"
            "  pad 30 0 9\n"
            "  pad 15 20 9\n"
            "  rect -12 -12 42 32\n"
            "end\n"
            "component \"SPARE\"\n"
            "  pad 0 0 3\n"
            "end\n");
    ASSERT_TRUE(QDir(work.path()).mkpath("data/veltrona"));
    // ProgramEnvironment points XDG_DATA_HOME at work/data, which makes this the user's own
    // library for the runs below.
    const QString userLibrary = path("data/veltrona/board.lib");
    const Result built = run({"library", "build", "mine.txt", userLibrary});
    ASSERT_EQ(built.status, 0) << built.err.toStdString();
    ASSERT_TRUE(QDir(work.path()).mkpath("config/veltrona"));
    {
        auto state = std::make_unique<EditorState>();
        state->setDefaults();
        WriteConfiguration(path("config/veltrona/board.cfg"), state->settings.colors,
                           state->settings.display, state->settings.print);
    }
    // A board (1, 1)-(200, 150) with the part at (50, 60), saved where no board.lib lies.
    ASSERT_TRUE(QDir(work.path()).mkpath("boards/out"));
    auto board = std::make_unique<BoardModel>();
    board->boardRect = BoardRect{1, 1, 200, 150};
    addComponent(*board, 50, 60, "MY SENSOR");
    SaveBoardFile(*board, path("boards/sensor.trx"));

    // A freshly started editor reads the user's library and opens the board.
    QProcess editor;
    editor.setWorkingDirectory(path("boards"));
    QProcessEnvironment env = environment();
    env.insert("VELTRONA_LOG_FILES", "1");
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(VELTRONA_PROGRAM), {path("boards/sensor.trx")});
    ASSERT_TRUE(editor.waitForStarted());
    // The count of 2 includes SPARE, which is in the library but not placed on the board.
    const QString libraryLine = "veltrona: component library: " + userLibrary + " (2 components)\n";
    const QString boardLine = "veltrona: board: " + path("boards/sensor.trx") + "\n";
    QString log;
    const QDeadlineTimer deadline(120000);
    // The loop ends when both lines have come, in either order, or when two minutes are over or
    // the editor has exited. Each wait is limited to a second so that these conditions are looked
    // at again even when nothing arrives.
    while (!(log.contains(libraryLine) && log.contains(boardLine)) && !deadline.hasExpired() &&
           editor.state() == QProcess::Running) {
        editor.waitForReadyRead(1000);
        log += QString::fromLocal8Bit(editor.readAllStandardError());
    }
    editor.kill();
    // Waiting for the end before the last read collects what the editor wrote between the loop's
    // final read and the kill.
    editor.waitForFinished();
    log += QString::fromLocal8Bit(editor.readAllStandardError());
    EXPECT_TRUE(log.contains(libraryLine)) << log.toStdString();
    EXPECT_TRUE(log.contains(boardLine)) << log.toStdString();

    // The Gerber export run from the board's folder flashes the part's three pads: 0.254 mm a
    // board unit, y up from the outline's lower edge (y 150), x from its left edge (x 1),
    // pads of radius 9 as round apertures of 4.572 mm.
    QProcess exporter;
    exporter.setWorkingDirectory(path("boards"));
    exporter.setProcessEnvironment(environment());
    exporter.start(QStringLiteral(VELTRONA_PROGRAM), {"export", "gerber", "sensor.trx", "out"});
    ASSERT_TRUE(exporter.waitForFinished(120000));
    EXPECT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
    const QByteArray copper = fileBytes(path("boards/out/sensor-copper.gbr"));
    // The aperture's number is taken from the file, so the test does not depend on how the export
    // numbers its apertures. The size is the diameter: 2 * 9 * 0.254 = 4.572.
    const QRegularExpressionMatch aperture =
        QRegularExpression("%ADD(\\d+)C,4\\.572000\\*%").match(QString::fromLatin1(copper));
    ASSERT_TRUE(aperture.hasMatch()) << copper.toStdString();
    const QByteArray select = "D" + aperture.captured(1).toLatin1() + "*\n";
    // An offset in the QString is also valid in the byte array, because Latin-1 turns each byte
    // into one character.
    const qsizetype selected = copper.indexOf(select, aperture.capturedEnd());
    ASSERT_GE(selected, 0);
    struct Flash {
        int x, y;  ///< Board units.
    } flashes[] = {{50, 60}, {80, 60}, {65, 80}};
    for (const Flash& f : flashes) {
        // One board unit is 254000 steps of a millionth of a millimetre. The pad at (50, 60) gives
        // X 49 * 254000 = 12446000 and Y 90 * 254000 = 22860000.
        const QByteArray op = "X" + QByteArray::number(qint64(f.x - 1) * 254000) + "Y" +
                              QByteArray::number(qint64(150 - f.y) * 254000) + "D03*\n";
        SCOPED_TRACE(op.toStdString());
        EXPECT_GT(copper.indexOf(op, selected), selected);
    }
    // Three flashes in the whole file, so no pad comes twice and none comes from SPARE.
    EXPECT_EQ(copper.count("D03*"), 3);
}

}  // namespace
}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <unistd.h>

#include "core/platform/SmallDisk.h"
#include "core/printing/GerberTestSupport.h"
#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "printing/ArtworkExport.h"
#include "printing/BoardPicture.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"
#include "app/CommandLine.h"
#include "core/app/ProgramRun.h"

// The command line: the built program run as a process in a folder holding board.cfg and the
// shipped board.lib, as the editor finds them.

namespace veltrona {
namespace {

using namespace veltrona::testing;

using Result = ProgramResult;

// Checks the command line from outside: the exit status, the text on each output stream, and which
// files exist with which bytes afterwards. SetUp() fills a fresh temporary folder with a library,
// a configuration, a board and an empty "out" folder, and the tests name these by relative paths.
// Most tests go through run(), which starts a child process. Where a file operation has to fail on
// demand, the test calls RunExport() in its own process, directly or through runHere(), because an
// injected fault does not reach a child. The parser is also tested alone, without the fixture.
class CommandLineTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps GoogleTest from running the test body, so no test works on a
    // half-made folder. The library has to be on disk before ReadComponentLibrary() reads it back,
    // and the board has to be filled before it is saved.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        writeShippedLibrary(work.path());
        auto state = std::make_unique<EditorState>();
        state->setDefaults();
        // With a board.cfg in the folder an export prints no warning about a missing
        // configuration, which lets the tests demand an empty standard error.
        WriteConfiguration(work.filePath("board.cfg"), state->settings.colors, state->settings.display, state->settings.print);
        ReadComponentLibrary(state->components.library, work.filePath("board.lib"));
        fillEveryKindBoard(state->document.board);
        SaveBoardFile(state->document.board, work.filePath("every.trx"));
        // The folder starts empty, so whatever a test finds in it came from that test's own
        // exports or preparations.
        ASSERT_TRUE(QDir(work.path()).mkdir("out"));
    }

    // An empty `folder` means the work folder, where relative names such as "every.trx" and "out"
    // resolve. A test that passes another folder has to give absolute paths for the board and the
    // target.
    Result run(const QStringList& arguments, const QString& folder = {}) {
        QProcessEnvironment env = ProgramEnvironment(work.path(), runtime.path());
        env.remove("QT_QPA_PLATFORM");  // the export chooses the offscreen platform itself
        return RunProgram(arguments, folder.isEmpty() ? work.path() : folder, env);
    }

    /// Runs the export of `arguments` (after "veltrona") in this process, in the work folder,
    /// with `faults` installed, so the file fault seam reaches it.
    Result runHere(const QStringList& arguments, FileFaults& faults) {
        // The parser expects the program's name as the first element, as in argv, so it is put in
        // front of the arguments.
        const CommandLineRequest request = ParseCommandLine(QStringList{"veltrona"} + arguments);
        // The checks in this helper are EXPECT and not ASSERT because a fatal assertion can only
        // stand in a function that returns void, and this one returns a Result. A failed check is
        // recorded and the run goes on.
        EXPECT_EQ(request.kind, CommandKind::Export);
        const QString old = QDir::currentPath();
        // The current folder belongs to the whole process, not to this call. It is put back before
        // returning, or later tests in the same process would start in a folder that has since
        // been deleted.
        EXPECT_TRUE(QDir::setCurrent(work.path()));
        Result result;
        // The streams append straight to the two strings of `result`, so the text is there without
        // a flush.
        QTextStream outStream(&result.out), errStream(&result.err);
        {
            // The inner block limits the faults to the export itself: they are gone before the
            // folder is changed back and before the caller looks at the files.
            ScopedFileFaults scope(faults);
            result.status = RunExport(request.exportRequest, outStream, errStream);
        }
        QDir::setCurrent(old);
        return result;
    }

    // GoogleTest builds a new fixture for each test, so every test has its own folder, which is
    // removed together with its contents when the fixture is destroyed.
    QTemporaryDir work;
    // Kept apart from `work`, so that nothing created in it can show up where a test compares the
    // full listing of the work folder.
    QTemporaryDir runtime;
};

// Both options differ from their defaults (0.8 mm and the bottom side), so finding 1.0 mm and the
// top side in the files proves that the values given were used.
TEST_F(CommandLineTest, ExportWritesTheFourFilesWithTheOptionsGiven) {
    const Result r = run({"export", "gerber", "every.trx", "out", "--pad-drill", "1.0",
                          "--copper-side", "top"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A null QString compares equal to an empty one, so this demands that nothing at all was
    // printed as a warning.
    EXPECT_EQ(r.err, QString());
    EXPECT_TRUE(r.out.startsWith("Wrote every-copper.gbr, every-silkscreen.gbr, every-outline.gbr, every.drl"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("pad holes made smaller")) << r.out.toStdString();
    // The listing is compared in name order, where '-' sorts before '.', while the "Wrote" line
    // above names the silkscreen before the outline.
    EXPECT_EQ(entries(work.filePath("out")),
              (QStringList{"every-copper.gbr", "every-outline.gbr", "every-silkscreen.gbr", "every.drl"}));
    EXPECT_TRUE(fileBytes(work.filePath("out/every-copper.gbr")).contains("TF.FileFunction,Copper,L1,Top*"));
    // The pad drill of 1.0 mm appears in the drill file as a tool size with three decimals. The
    // line end in the pattern keeps a longer number from matching.
    EXPECT_TRUE(fileBytes(work.filePath("out/every.drl")).contains("C1.000\n"));
}

// The expected sizes follow from a board area of 253 x 183 units of 1/100 inch. At 600 dots per
// inch a unit is 6 pixels, which gives 1518 x 1098; in millimetres it is 253 x 0.254 = 64.26 and
// 183 x 0.254 = 46.48. A scale of 101 % widens 1518 to 1533.18, written as 1533 pixels. A change
// to the board of fillEveryKindBoard() that moves its outline changes all these numbers.
TEST_F(CommandLineTest, ArtworkExportsWriteTrueSizeFilesWithTheOptionsGiven) {
    struct Case {
        QStringList arguments;
        QString says;  ///< Standard output.
    } cases[] = {
        {{"export", "png", "every.trx", "out/plain.png", "--dpi", "600"},
         "Wrote plain.png: 1518 x 1098 pixels, 600 dots per inch, true size.\n"},
        {{"export", "png", "every.trx", "out/mirror.png", "--dpi", "600", "--mirror"},
         "Wrote mirror.png: 1518 x 1098 pixels, 600 dots per inch, true size, mirrored.\n"},
        {{"export", "png", "every.trx", "out/negative.png", "--dpi", "600", "--negative"},
         "Wrote negative.png: 1518 x 1098 pixels, 600 dots per inch, true size, negative.\n"},
        {{"export", "png", "every.trx", "out/wider.png", "--dpi", "600", "--scale-x", "101"},
         "Wrote wider.png: 1533 x 1098 pixels, 600 dots per inch, 101.00 % x 100.00 % of true size.\n"},
        {{"export", "png", "every.trx", "out/both.png", "--what", "both"},
         "Wrote both.png: 1518 x 1098 pixels, 600 dots per inch, true size.\n"},
        {{"export", "pdf", "every.trx", "out/board.pdf"}, "Wrote board.pdf: 64.26 x 46.48 mm, true size.\n"},
        {{"export", "pdf", "every.trx", "out/letter.pdf", "--page", "letter", "--scale-y", "99.5", "--negative"},
         "Wrote letter.pdf: 215.90 x 279.40 mm, 100.00 % x 99.50 % of true size, the board centred, negative.\n"},
        {{"export", "svg", "every.trx", "out/board.svg", "--what", "components", "--mirror"},
         "Wrote board.svg: 64.26 x 46.48 mm, true size, mirrored.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QString());
        // Compared as standard strings so that a failure prints both texts readably.
        EXPECT_EQ(r.out.toStdString(), c.says.toStdString());
    }
    // The PNG is the print picture at 600 dots per inch and 100 pixels per inch, with its
    // resolution in the file (600 dpi = 23622 dots per metre).
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    ReadComponentLibrary(state->components.library, work.filePath("board.lib"));
    LoadBoardFile(state->document.board, work.filePath("every.trx"));
    // Pixels per board unit: 600 / 100 = 6. The expected picture is drawn from the saved board at
    // this scale, by the functions called directly here, and then compared with what the program
    // wrote.
    const double s = 600.0 / kTrueSizeBoardPpi;
    std::optional<QImage> picture = CreateBoardPicture(BoardPictureSize(state->document.board.boardRect, s));
    ASSERT_TRUE(picture.has_value());
    BuildBoardPicture(state->document.board, state->components, state->settings.display.componentWidth,
                      *picture, s, WhatToPrint::BoardOnly);
    const QImage plain(work.filePath("out/plain.png"));
    EXPECT_EQ(plain.dotsPerMeterX(), 23622);
    EXPECT_EQ(plain.dotsPerMeterY(), 23622);
    // QImage's comparison also takes the pixel format into account, so the PNG, in whatever format
    // it was loaded, is brought to 32-bit RGB before it is compared with the picture.
    const QImage rgb = plain.convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(rgb == *picture);
    // The mirrored export has to equal the plain one flipped left to right, with its rows in the
    // same order.
    EXPECT_TRUE(QImage(work.filePath("out/mirror.png")).convertToFormat(QImage::Format_RGB32) ==
                rgb.mirrored(true, false));
    const QImage negative = QImage(work.filePath("out/negative.png")).convertToFormat(QImage::Format_RGB32);
    // The negative inverts the pixels inside this rectangle and leaves those outside it as they
    // are, so the loop needs it to choose the expected colour of each pixel.
    const QRect area = ArtworkArea(state->document.board.boardRect, s);
    // Differences are counted and checked once after the loops; a check per pixel could report up
    // to 1518 x 1098 = 1,666,764 failures.
    int64_t wrong = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            // The mask drops the alpha byte, which the inversion would otherwise flip too. Inside
            // the area white 0xFFFFFF becomes 0x000000, and 0x00FF00 becomes 0xFF00FF.
            const QRgb p = rgb.pixel(x, y) & 0xFFFFFF;
            const QRgb expected = area.contains(x, y) ? (~p & 0xFFFFFF) : p;
            if ((negative.pixel(x, y) & 0xFFFFFF) != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // 1518 x 1.01 is 1533.18, so the tolerance of one pixel leaves room for rounding either way.
    EXPECT_NEAR(QImage(work.filePath("out/wider.png")).width(), rgb.width() * 1.01, 1.0);
    // The PDF's page is the board's outline and margin at true size: 253 x 183 units of
    // 1/100 inch.
    QProcess info;
    // Needs the pdfinfo tool on the search path. When it cannot be started or takes longer than a
    // minute, waitForFinished() returns false and the test stops here.
    info.start("pdfinfo", {work.filePath("out/board.pdf")});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
    // A point is 1/72 inch, so a board unit is 0.72 points: 253 x 0.72 = 182.16 and 183 x 0.72 =
    // 131.76.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(Page size:\s+182.16 x 131.76 pts)"))) << text.toStdString();
}

TEST_F(CommandLineTest, ExportFindsTheLibraryAndConfigurationWhereTheEditorDoes) {
    // Run from a folder that holds only the board, as from a file manager or the home folder:
    // board.lib from the user's data folder, board.cfg from the user's configuration folder.
    ASSERT_TRUE(QDir(work.path()).mkpath("elsewhere"));
    // The search looks for board.lib in the user's data folder and for board.cfg in the user's
    // configuration folder, each with "veltrona" appended. These two subfolders serve as such
    // because the child's environment is built from the work folder.
    ASSERT_TRUE(QDir(work.path()).mkpath("data/veltrona"));
    ASSERT_TRUE(QDir(work.path()).mkpath("config/veltrona"));
    // The files are moved, not copied, so finding them proves that the search reached the user's
    // folders.
    ASSERT_TRUE(QFile::rename(work.filePath("board.lib"), work.filePath("data/veltrona/board.lib")));
    ASSERT_TRUE(QFile::rename(work.filePath("board.cfg"), work.filePath("config/veltrona/board.cfg")));
    const Result found = run({"export", "gerber", work.filePath("every.trx"), work.filePath("out")},
                             work.filePath("elsewhere"));
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    EXPECT_EQ(found.err, QString()) << "no warning: board.cfg was found";

    // Without any library the board's components cannot be exported: the error names the
    // file looked for.
    ASSERT_TRUE(QFile::remove(work.filePath("data/veltrona/board.lib")));
    // With the library gone from each searched folder, FindLibrary() falls back to the path in the
    // working folder. Reading that path fails, which is how the name board.lib gets into the
    // message.
    const Result missing = run({"export", "gerber", work.filePath("every.trx"), work.filePath("out")},
                               work.filePath("elsewhere"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("board.lib")) << missing.err.toStdString();
}

// Two kinds of failure are told apart by the exit status: 2 for a command line that cannot be
// used, whose message ends by pointing to --help, and 1 for an export that was understood but
// failed on a file.
TEST_F(CommandLineTest, EachFailureExitsWithOneLineOnStandardError) {
    QByteArray whole = fileBytes(work.filePath("every.trx"));
    // Cutting three bytes off a valid board makes the reader run out of data at the very end,
    // after everything before it was read.
    putFile(work.filePath("short.trx"), whole.left(whole.size() - 3));
    QByteArray corrupt = whole;
    corrupt[10] = char(0xFF);  // the component count: far above its table's 200
    corrupt[11] = char(0x7F);
    putFile(work.filePath("corrupt.trx"), corrupt);
    // An ordinary file, given as the target where the Gerber export needs a folder.
    putFile(work.filePath("afile"), "x");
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
        {{"export", "plot", "every.trx", "out"}, 2, "veltrona: Unknown export format 'plot' (known: gerber, pdf, svg, png) (see veltrona --help)\n"},
        {{"export", "pdf", "missing.trx", "out/a.pdf"}, 1, "veltrona: missing.trx: File not found.\n"},
        {{"export", "svg", "every.trx", "nofolder/a.svg"}, 1, "veltrona: nofolder/a.svg: File not found.\n"},
        {{"export", "png", "every.trx", "out"}, 1, "veltrona: out: *"},
        {{"export", "pdf", "every.trx", "out/a.pdf", "--page", "a3"}, 2, "veltrona: --page 'a3' is neither a4 nor letter (see veltrona --help)\n"},
        {{"export", "png", "every.trx", "out/a.png", "--dpi", "5000"}, 2, "veltrona: --dpi '5000' is not a resolution from 10 to 4800 (see veltrona --help)\n"},
        {{"export", "png", "every.trx", "out/a.png", "--scale-x", "89.9"}, 2, "veltrona: --scale-x '89.9' is not a percentage from 90 to 110 (see veltrona --help)\n"},
        {{"export", "svg", "every.trx", "out/a.svg", "--scale-y", "1e3"}, 2, "veltrona: --scale-y '1e3' is not a percentage from 90 to 110 (see veltrona --help)\n"},
        {{"export", "pdf", "every.trx", "out/a.pdf", "--what", "all"}, 2, "veltrona: --what 'all' is none of board, components, both (see veltrona --help)\n"},
        {{"export", "pdf", "every.trx", "out/a.pdf", "--dpi", "300"}, 2, "veltrona: --dpi is not an option of export pdf (see veltrona --help)\n"},
        {{"export", "png", "every.trx", "out/a.png", "--page", "a4"}, 2, "veltrona: --page is not an option of export png (see veltrona --help)\n"},
        {{"export", "gerber", "every.trx", "out", "--mirror"}, 2, "veltrona: --mirror is not an option of export gerber (see veltrona --help)\n"},
        {{"export", "svg", "every.trx"}, 2, "veltrona: export svg needs BOARD.trx and FILE.svg (see veltrona --help)\n"},
        {{"every.trx", "--negative"}, 2, "veltrona: --negative is an option of export (see veltrona --help)\n"},
        {{"export", "gerber", "every.trx", "out", "--pad-drill", "wide"}, 2, "veltrona: --pad-drill 'wide' is not a size from 0.1 to 6.35 mm (see veltrona --help)\n"},
        {{"export", "gerber", "every.trx", "out", "--copper-side", "left"}, 2, "veltrona: --copper-side 'left' is neither top nor bottom (see veltrona --help)\n"},
        {{"every.trx", "--pad-drill", "1"}, 2, "veltrona: --pad-drill is an option of export (see veltrona --help)\n"},
        {{"--frobnicate"}, 2, "veltrona: Unknown option 'frobnicate'. (see veltrona --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        // A trailing '*' marks a message whose end is not fixed here. The star is cut off and the
        // rest has to match as a prefix, and exactly one line break shows that the error stayed on
        // one line.
        if (c.message.endsWith('*')) {
            EXPECT_TRUE(r.err.startsWith(c.message.chopped(1))) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        } else {
            EXPECT_EQ(r.err, c.message);
        }
        // Checked after each case, so a file left behind by a failed export is blamed on the case
        // that left it, including those that name a file inside "out".
        EXPECT_TRUE(entries(work.filePath("out")).isEmpty());
    }
}

// Help and version are requested results and not errors, so they exit with 0. The help is checked
// for the usage lines as well as for the descriptions of single options.
TEST_F(CommandLineTest, VersionAndHelpGoToStandardOutput) {
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "veltrona " + ProgramVersion() + "\n");
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("veltrona export gerber BOARD.trx DIR [--pad-drill MM] [--copper-side top|bottom]"));
    EXPECT_TRUE(help.out.contains("--pad-drill <MM>"));
    EXPECT_TRUE(help.out.contains("veltrona export pdf BOARD.trx FILE.pdf [--page a4|letter] [ARTWORK OPTIONS]"));
    EXPECT_TRUE(help.out.contains("veltrona export png BOARD.trx FILE.png [--dpi N] [ARTWORK OPTIONS]"));
    EXPECT_TRUE(help.out.contains("--scale-x <PCT>"));
    EXPECT_EQ(help.err, QString());
}

// A plain TEST without the fixture: parsing only fills a request, so the boards and folders named
// here need not exist.
TEST(CommandLine, ParsesTheEditorFormsWithoutStartingAnything) {
    const CommandLineRequest none = ParseCommandLine({"veltrona"});
    EXPECT_EQ(none.kind, CommandKind::Editor);
    EXPECT_TRUE(none.boardToOpen.isEmpty());
    // A name with a space arrives as one argument and has to stay one board.
    const CommandLineRequest one = ParseCommandLine({"veltrona", "my board.trx"});
    EXPECT_EQ(one.kind, CommandKind::Editor);
    EXPECT_EQ(one.boardToOpen, "my board.trx");
    // The editor opens at most one board, so a second name is a usage error and is not silently
    // dropped.
    EXPECT_EQ(ParseCommandLine({"veltrona", "a.trx", "b.trx"}).kind, CommandKind::Usage);
    const CommandLineRequest e = ParseCommandLine({"veltrona", "export", "gerber", "a.trx", "d"});
    EXPECT_EQ(e.kind, CommandKind::Export);
    EXPECT_DOUBLE_EQ(e.exportRequest.gerber.padDrillMm, 0.8);
    EXPECT_EQ(e.exportRequest.gerber.copperSide, CopperSide::Bottom);
    // An artwork export without options: board only, 600 dpi, its own page, no etching options.
    const CommandLineRequest png = ParseCommandLine({"veltrona", "export", "png", "a.trx", "b.png"});
    // Fatal, because the artwork fields checked below mean something only for an export request.
    ASSERT_EQ(png.kind, CommandKind::Export);
    EXPECT_EQ(png.exportRequest.format, ExportFormat::Png);
    EXPECT_EQ(png.exportRequest.artwork.format, ArtworkFormat::Png);
    EXPECT_EQ(png.exportRequest.artwork.path, "b.png");
    EXPECT_EQ(png.exportRequest.artwork.dpi, 600);
    EXPECT_EQ(png.exportRequest.artwork.what, WhatToPrint::BoardOnly);
    EXPECT_EQ(png.exportRequest.artwork.page, ArtworkPage::Board);
    EXPECT_EQ(png.exportRequest.artwork.options, ArtworkOptions{});
    // The page is given as "A4" although the messages spell it a4: capitals are accepted.
    const CommandLineRequest svg = ParseCommandLine({"veltrona", "export", "svg", "a.trx", "b.svg",
                                                     "--page", "A4", "--what", "both", "--mirror",
                                                     "--scale-x", "100.30", "--scale-y", "99.85"});
    ASSERT_EQ(svg.kind, CommandKind::Export);
    EXPECT_EQ(svg.exportRequest.artwork.format, ArtworkFormat::Svg);
    EXPECT_EQ(svg.exportRequest.artwork.page, ArtworkPage::A4);
    EXPECT_EQ(svg.exportRequest.artwork.what, WhatToPrint::Both);
    EXPECT_TRUE(svg.exportRequest.artwork.options.mirror);
    EXPECT_FALSE(svg.exportRequest.artwork.options.negative);
    EXPECT_DOUBLE_EQ(svg.exportRequest.artwork.options.scaleX, 100.30);
    EXPECT_DOUBLE_EQ(svg.exportRequest.artwork.options.scaleY, 99.85);
}

TEST_F(CommandLineTest, AFullDiskFailsTheExportAndLeavesNoFile) {
    // Run in this process, so the file fault seam can fill the disk.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // Filled by hand instead of parsed; the fields not set here keep the defaults of
    // ExportRequest, which make it a Gerber export.
    ExportRequest request;
    request.boardPath = "every.trx";
    request.target = "out";
    // The second flush to disk fails, so one file of the set has already been flushed by then and
    // has to disappear again.
    FailNthFileOp faults(FileOp::Sync, 2, ENOSPC);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    int status = -1;
    {
        ScopedFileFaults scope(faults);
        status = RunExport(request, outStream, errStream);
    }
    QDir::setCurrent(old);
    EXPECT_EQ(status, kExitFailed);
    EXPECT_EQ(err, "veltrona: out: Disk full.\n");
    EXPECT_TRUE(out.isEmpty());
    // The set is written all or none: no file, no temporary, no part is left.
    EXPECT_EQ(entries(work.filePath("out")), QStringList{});
}

TEST_F(CommandLineTest, AFailingStepOfTheGerberSetChangesNoFile) {
    // Two of the four names hold files of an earlier export; each of the four files' write,
    // flush to the disk and rename fails in turn.
    const QString folder = work.filePath("out");
    putFile(folder + "/every-copper.gbr", "old copper");
    putFile(folder + "/every.drl", "old drill");
    // Taken once, before the loops. Each run has to leave the folder exactly so, which also makes
    // it the starting point of the next run.
    const QStringList before = entries(folder);
    const struct {
        FileOp op;
        int errnoValue;
        const char* message;
    } steps[] = {
        {FileOp::Write, ENOSPC, "Disk full"},
        {FileOp::Sync, EDQUOT, "Disk full"},
        {FileOp::Rename, EIO, "I/O error 5"},
    };
    for (const auto& step : steps) {
        // Three steps times four files make twelve runs. The fourth rename is the hardest case:
        // three renames have already gone through and have to be undone, with the old copper and
        // drill files back under their names.
        for (int nth = 1; nth <= 4; ++nth) {
            SCOPED_TRACE(std::string(step.message) + " at step " +
                         std::to_string(static_cast<int>(step.op)) + " of file " +
                         std::to_string(nth));
            FailNthFileOp faults(step.op, nth, step.errnoValue);
            const Result r = runHere({"export", "gerber", "every.trx", "out"}, faults);
            // Shows that the export really reached the nth operation of this kind; without it a
            // change in the number of operations would be harder to tell from a wrong message.
            EXPECT_TRUE(faults.fired());
            EXPECT_EQ(r.status, kExitFailed);
            // ENOSPC and EDQUOT, a full disk and an exhausted quota, give the same text. Other
            // errors are shown by number, as EIO is with 5.
            EXPECT_EQ(r.err, QStringLiteral("veltrona: out: %1.\n").arg(step.message));
            EXPECT_EQ(entries(folder), before)
                << "no new name, no temporary: " << entries(folder).join(' ').toStdString();
            EXPECT_EQ(fileBytes(folder + "/every-copper.gbr"), "old copper");
            EXPECT_EQ(fileBytes(folder + "/every.drl"), "old drill");
        }
    }
}

// Uses a real small file system and a child process in place of injected faults, so the error
// comes from the operating system itself.
TEST_F(CommandLineTest, AGerberExportOnAFullDiskChangesNoFile) {
    // The four files' sizes, from an export with room.
    ASSERT_EQ(run({"export", "gerber", "every.trx", "out"}).status, 0);
    const QStringList names = {"every-copper.gbr", "every-silkscreen.gbr", "every-outline.gbr",
                               "every.drl"};
    std::vector<int64_t> pages;
    int64_t total = 0;
    for (const QString& name : names) {
        // Rounds up to whole pages, since a file occupies full pages: kPage bytes count as 1 page
        // and kPage + 1 bytes as 2.
        pages.push_back((QFileInfo(work.filePath("out/" + name)).size() + SmallDisk::kPage - 1) /
                        SmallDisk::kPage);
        total += pages.back();
    }
    // Room for two whole sets, the old files and the new ones side by side, plus 16 spare pages.
    // The disk is thus large enough for the second export below, and the shortage comes from the
    // filler alone.
    SmallDisk disk((2 * total + 16) * SmallDisk::kPage);
    // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    putFile(disk.file("every-copper.gbr"), "old copper");
    putFile(disk.file("every.drl"), "old drill");
    // Room for the first two files; the third finds none.
    ASSERT_TRUE(disk.leaveFree((pages[0] + pages[1]) * SmallDisk::kPage));

    const Result r = run({"export", "gerber", "every.trx", disk.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veltrona: " + disk.path() + ": Disk full.\n");
    EXPECT_EQ(entries(disk.path()), (QStringList{"every-copper.gbr", "every.drl", "filler"}))
        << entries(disk.path()).join(' ').toStdString();
    EXPECT_EQ(fileBytes(disk.file("every-copper.gbr")), "old copper");
    EXPECT_EQ(fileBytes(disk.file("every.drl")), "old drill");

    // With room again, the same export writes the whole set.
    ASSERT_TRUE(QFile::remove(disk.file("filler")));
    const Result again = run({"export", "gerber", "every.trx", disk.path()});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    for (const QString& name : names) {
        // Holds only as long as two exports of the same board give identical bytes, so nothing in
        // the files may depend on the time or on the folder.
        EXPECT_EQ(fileBytes(disk.file(name)), fileBytes(work.filePath("out/" + name)))
            << name.toStdString();
    }
}

TEST_F(CommandLineTest, AnArtworkExportInPlaceOnAFullDiskKeepsTheOldFile) {
    // The PNG's folder refuses a new file (as root no folder does: the seam refuses it), so
    // the export writes into the old PNG itself, which the disk has no room to grow.
    ASSERT_EQ(run({"export", "png", "every.trx", "out/big.png", "--dpi", "600"}).status, 0);
    // The export to "out" serves to measure how large the 600 dpi PNG is, which sets the size of
    // the disk and the check of the free room below.
    const int64_t newSize = QFileInfo(work.filePath("out/big.png")).size();
    SmallDisk disk(newSize + 32 * SmallDisk::kPage);
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    const QString target = disk.file("board.png");
    // 50 dots per inch make a small old picture that the 600 dpi one has to outgrow.
    ASSERT_EQ(run({"export", "png", "every.trx", target, "--dpi", "50"}).status, 0);
    const QByteArray old = fileBytes(target);
    ASSERT_TRUE(disk.leaveFree(SmallDisk::kPage));
    // Guards the premise of the test. The old file's last page has less than one page of slack and
    // one page is free, so writing in place can reach less than old.size() + 2 pages; a new PNG
    // above that cannot fit.
    ASSERT_GT(newSize, old.size() + 2 * SmallDisk::kPage) << "the new PNG needs more room";

    // Refusing the first temporary file with EACCES looks to the export like a folder without
    // write permission and sends it to the old file itself. It has to run in this process for the
    // fault to take effect.
    FailNthFileOp refuseTemporary(FileOp::CreateTemporary, 1, EACCES);
    const Result r =
        runHere({"export", "png", "every.trx", target, "--dpi", "600"}, refuseTemporary);
    EXPECT_TRUE(refuseTemporary.fired());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veltrona: " + target + ": Disk full.\n");
    // The write into the old file has already failed for lack of room, so equal bytes show that
    // its former contents survived the attempt.
    const QByteArray now = fileBytes(target);
    EXPECT_EQ(now.size(), old.size());
    EXPECT_TRUE(now == old) << "the old PNG, byte for byte";
    EXPECT_EQ(entries(disk.path()), (QStringList{"board.png", "filler"}));
}

// The board can be reached by the same name, another spelling, an absolute path, a symbolic link
// or a hard link. Comparing path texts would miss most of these, and a hard link is not revealed
// even by resolving links, as both names are equally real.
TEST_F(CommandLineTest, AnExportOverItsOwnBoardIsRefusedAndTheBoardKept) {
    putFile(work.filePath("same.trx"), fileBytes(work.filePath("every.trx")));
    // The link's target is relative to the folder the link is in, so "same.trx" means the file
    // beside it; the link in "linked" below needs "../" for the same reason.
    ASSERT_TRUE(QFile::link("same.trx", work.filePath("alias.png")));
    ASSERT_EQ(::link(QFile::encodeName(work.filePath("same.trx")).constData(),
                     QFile::encodeName(work.filePath("hard.png")).constData()),
              0);
    // Gerber sets of which one file is the board: through a link, and a hard link.
    ASSERT_TRUE(QDir(work.path()).mkdir("linked"));
    ASSERT_TRUE(QFile::link("../every.trx", work.filePath("linked/every.drl")));
    ASSERT_TRUE(QDir(work.path()).mkdir("hard"));
    ASSERT_EQ(::link(QFile::encodeName(work.filePath("every.trx")).constData(),
                     QFile::encodeName(work.filePath("hard/every-copper.gbr")).constData()),
              0);
    const QByteArray board = fileBytes(work.filePath("every.trx"));
    // Listed after all the links are made, so that they count as present and only something an
    // export adds or removes makes a difference.
    const QStringList before = entries(work.path());
    const QString absolute = work.filePath("same.trx");
    const struct {
        QStringList arguments;
        QString target;  ///< As the message names it.
    } cases[] = {
        {{"export", "png", "same.trx", "same.trx"}, "same.trx"},
        {{"export", "png", "same.trx", "./same.trx"}, "./same.trx"},
        {{"export", "pdf", "./same.trx", "same.trx"}, "same.trx"},
        {{"export", "svg", absolute, "same.trx"}, "same.trx"},
        {{"export", "png", "same.trx", "alias.png"}, "alias.png"},
        {{"export", "png", "same.trx", "hard.png"}, "hard.png"},
        {{"export", "png", "alias.png", "same.trx"}, "same.trx"},
        {{"export", "gerber", "every.trx", "linked"}, "linked"},
        {{"export", "gerber", "every.trx", "hard"}, "hard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        // For a Gerber set the message names the folder given as target, not the one file in it
        // that is the board.
        EXPECT_EQ(r.err, "veltrona: " + c.target +
                             ": The export would overwrite its own board file.\n");
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(fileBytes(work.filePath("same.trx")), board);
        EXPECT_EQ(fileBytes(work.filePath("every.trx")), board);
        EXPECT_EQ(entries(work.path()), before) << "nothing written, no temporary left: "
                                                << entries(work.path()).join(' ').toStdString();
        EXPECT_EQ(entries(work.filePath("linked")), QStringList{"every.drl"});
        EXPECT_EQ(entries(work.filePath("hard")), QStringList{"every-copper.gbr"});
    }
    // Another name in the same folder is written as always.
    EXPECT_EQ(run({"export", "png", "same.trx", "other.png"}).status, 0);
}

// The platform option is tried before the command, after its arguments and between them; in each
// place it has to be taken out together with its value, or "xcb" would be counted as one of the
// export's names.
TEST_F(CommandLineTest, ExportsNeedNoDisplayWhateverQtsPlatformOptionSays) {
    // No DISPLAY (run() removes it): the xcb platform cannot start, and the exports do not use
    // it, wherever the option stands.
    const struct {
        QStringList arguments;
        const char* written;
    } cases[] = {
        {{"-platform", "xcb", "export", "png", "every.trx", "out/first.png"}, "out/first.png"},
        {{"export", "png", "every.trx", "out/last.png", "-platform", "xcb"}, "out/last.png"},
        {{"-platform", "xcb", "-display", ":99", "export", "svg", "every.trx", "out/a.svg"},
         "out/a.svg"},
        {{"export", "gerber", "-platform", "xcb", "every.trx", "out"}, "out/every.drl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("Wrote ")) << r.out.toStdString();
        // QFileInfo gives size 0 for a missing file, so this covers both a file that was not
        // written and an empty one.
        EXPECT_GT(QFileInfo(work.filePath(c.written)).size(), 0);
    }
    // Has to hold before the comparison below means anything, since two images that failed to load
    // are both null and compare equal.
    EXPECT_FALSE(QImage(work.filePath("out/first.png")).isNull());
    EXPECT_TRUE(QImage(work.filePath("out/first.png")) == QImage(work.filePath("out/last.png")));
}

}  // namespace
}  // namespace veltrona

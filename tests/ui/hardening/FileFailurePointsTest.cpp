// SPDX-License-Identifier: GPL-3.0-or-later
// Every input/output operation of every file command fails in turn, with every errno the
// error list names: the user reads that errno's message, nothing in memory changes that the
// command must not change, and the file on disk keeps its old bytes. The operations of each
// command are first counted with a recording fault seam, then failed one by one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <functional>
#include <iostream>
#include <map>

#include "fuzz/BoardEquality.h"
#include "model/BoardFile.h"
#include "settings/ConfigFile.h"
#include "ui/hardening/HardeningSupport.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

/// Where one injected failure struck.
struct FailurePoint {
    FileOp op;
    int nth;
    ErrnoCase error;
    std::string describe() const {
        return std::string(fileOpName(op)) + " #" + std::to_string(nth) + " failing with " +
               error.message;
    }
};

/// Runs `command` once with a recording seam to count the operations on the file whose name
/// ends in `suffix`, then once for every operation and every errno with that operation
/// failing: `prepare` puts the state before each run, `checkSuccess` judges the recorded run
/// and `checkFailure` each failed one. Returns the number of operations failed (each with
/// every errno).
int failEveryOperation(const QString& suffix, const std::function<void()>& prepare,
                       const std::function<void()>& command,
                       const std::function<void()>& checkSuccess,
                       const std::function<void(const FailurePoint&)>& checkFailure) {
    prepare();
    FailNthFileOp recorder;
    {
        FaultsForFile filter(recorder, suffix);
        ScopedFileFaults installed(filter);
        command();
    }
    checkSuccess();
    std::map<FileOp, int> counts;
    for (const FileOperation& entry : recorder.log()) {
        if (entry.path.endsWith(suffix)) ++counts[entry.op];
    }
    EXPECT_FALSE(counts.empty()) << "the command did no file operation on " << suffix.toStdString();

    int points = 0;
    for (const FileOp op : kAllFileOps) {
        for (int nth = 1; nth <= counts[op]; ++nth) {
            ++points;
            for (const ErrnoCase& error : kErrnoCases) {
                prepare();
                FailNthFileOp failing(op, nth, error.value);
                {
                    FaultsForFile filter(failing, suffix);
                    ScopedFileFaults installed(filter);
                    command();
                }
                const FailurePoint point{op, nth, error};
                SCOPED_TRACE(point.describe());
                if (!failing.fired()) {
                    ADD_FAILURE() << "the command did fewer operations than recorded";
                    return points;
                }
                checkFailure(point);
                if (::testing::Test::HasFatalFailure()) return points;
            }
        }
    }
    return points;
}

void report(const char* command, int points) {
    std::cout << "[ injected ] " << command << ": " << points << " failure points x "
              << kErrnoCases.size() << " errno values = " << points * int(kErrnoCases.size())
              << " failed runs\n";
    ::testing::Test::RecordProperty(std::string("failurePoints_") + command, points);
}

class FileFailurePointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // board.cfg with settings unlike the defaults, so a field read is visible.
        setConfigValues(scratch, fileValues);
        WriteConfiguration(h.dir.file("board.cfg"), scratch.settings.colors, scratch.settings.display, scratch.settings.print);
        h.start();
        ASSERT_TRUE(h.dialogs.messages.isEmpty()) << h.dialogs.messages.join("|").toStdString();
    }

    /// The message box texts shown since the last clear.
    QStringList& messages() { return h.dialogs.messages; }
    void expectMessage(const FailurePoint& point) {
        EXPECT_EQ(messages(), QStringList{QString(point.error.message) + "."});
    }
    void setMemorySettings(const ConfigValues& values) {
        setConfigValues(h.state(), values);
        windowControls(*h.form).showComponentsAction->setChecked(
            h.state().settings.display.showComponents);
    }

    /// A board to save over an older board file "old.trx": the board, its path, the old and
    /// the new file's bytes, and the folder's entries with the old file in it.
    struct SaveOverOldFile {
        std::unique_ptr<BoardModel> board = std::make_unique<BoardModel>();
        QString target;
        QByteArray oldBytes;
        QByteArray newBytes;
        QStringList entries;
    };
    SaveOverOldFile saveOverOldFile() {
        SaveOverOldFile save;
        fillSmallBoard(*save.board, 1);
        auto old = std::make_unique<BoardModel>();
        fillSmallBoard(*old, 2, 2);
        save.target = h.dir.file("old.trx");
        SaveBoardFile(*old, save.target);
        save.oldBytes = readBytes(save.target);
        SaveBoardFile(*save.board, h.dir.file("expected.trx"));
        save.newBytes = readBytes(h.dir.file("expected.trx"));
        QFile::remove(h.dir.file("expected.trx"));
        save.entries = folderEntries(h.dir.path());
        return save;
    }

    MainWindowHarness h;
    EditorState scratch;
    const ConfigValues fileValues = otherConfigValues(3);
    const ConfigValues memoryValues = otherConfigValues(4);
};

TEST_F(FileFailurePointsTest, OpenKeepsTheBoardTheNameAndTheScreen) {
    auto before = std::make_unique<BoardModel>();
    fillSmallBoard(*before, 1);
    auto other = std::make_unique<BoardModel>();
    fillSmallBoard(*other, 2, 2);
    const QString otherPath = h.dir.file("other.trx");
    SaveBoardFile(*other, otherPath);
    const QByteArray otherBytes = readBytes(otherPath);
    const QString ownName = h.dir.file("mine.trx");
    const QStringList entries = folderEntries(h.dir.path());
    QImage screen;

    const int points = failEveryOperation(
        "other.trx",
        [&] {
            h.state().document.board = *before;
            h.state().document.fileName = ownName;
            h.dialogs.openAnswers = {otherPath};
            messages().clear();
            screen = h.state().surface.image.copy();
        },
        [&] { windowControls(*h.form).openAction->trigger(); },
        [&] {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_EQ(h.state().document.board.boardRect, other->boardRect);
            EXPECT_EQ(h.state().document.board.trackCount, 2);
            EXPECT_EQ(h.state().document.fileName, otherPath);
        },
        [&](const FailurePoint& point) {
            expectMessage(point);
            EXPECT_TRUE(fuzz::sameBoard(h.state().document.board, *before));
            EXPECT_EQ(h.state().document.fileName, ownName);
            EXPECT_EQ(h.state().surface.image, screen) << "a failed Open redraws nothing";
            EXPECT_EQ(readBytes(otherPath), otherBytes);
            EXPECT_EQ(folderEntries(h.dir.path()), entries);
        });
    report("Open", points);
    EXPECT_EQ(points, 1 + 10 + 2 * 26 + 1);  // open, the header, two of each record, close
}

/// Save and Save As: the same writes, reached with and without the save dialog.
class SaveFailurePointsTest : public FileFailurePointsTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(SaveFailurePointsTest, KeepsTheOldFileByteForByteAndTheBoard) {
    const bool saveAs = GetParam();
    const SaveOverOldFile save = saveOverOldFile();
    const BoardModel& board = *save.board;
    const QString& target = save.target;
    const QByteArray& oldBytes = save.oldBytes;
    const QByteArray& newBytes = save.newBytes;
    const QStringList& entries = save.entries;
    const QString ownName = saveAs ? h.dir.file("mine.trx") : target;

    const int points = failEveryOperation(
        "old.trx",
        [&] {
            writeFile(target, oldBytes);
            h.state().document.board = board;
            h.state().document.fileName = ownName;
            h.dialogs.saveAnswers = {target};
            messages().clear();
        },
        [&] {
            (saveAs ? windowControls(*h.form).saveAsAction : windowControls(*h.form).saveAction)
                ->trigger();
        },
        [&] {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_EQ(readBytes(target), newBytes);
        },
        [&](const FailurePoint& point) {
            if (point.op == FileOp::CreateTemporary && point.error.value == EACCES) {
                // The folder refuses a new file, the file itself is writable: saved in place.
                EXPECT_TRUE(messages().isEmpty());
                EXPECT_EQ(readBytes(target), newBytes);
                EXPECT_EQ(folderEntries(h.dir.path()), entries);
                return;
            }
            expectMessage(point);
            EXPECT_EQ(readBytes(target), oldBytes);
            EXPECT_EQ(folderEntries(h.dir.path()), entries) << "no temporary file is left";
            EXPECT_TRUE(fuzz::sameBoard(h.state().document.board, board));
            // Save As takes the chosen name before writing, as the command is designed.
            EXPECT_EQ(h.state().document.fileName, target);
        });
    report(saveAs ? "SaveAs" : "Save", points);
    // check, create, copy the permission bits, the header, one of each record, sync, close,
    // rename
    EXPECT_EQ(points, 3 + 10 + 26 + 3);

    // The program goes on working: the next save without faults writes the board.
    messages().clear();
    windowControls(*h.form).saveAction->trigger();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(readBytes(target), newBytes);
}

INSTANTIATE_TEST_SUITE_P(SaveAndSaveAs, SaveFailurePointsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SaveAs" : "Save"; });

/// Refuses every temporary file (EACCES), as a folder the user may not add files to does, and
/// asks the seam installed before it about every operation first.
class RefuseTemporaries final : public FileFaults {
public:
    int errorFor(const FileOperation& operation) override {
        const int error = outer_ != nullptr ? outer_->errorFor(operation) : 0;
        if (error != 0) return error;
        return operation.op == FileOp::CreateTemporary ? EACCES : 0;
    }

private:
    FileFaults* outer_ = currentFileFaults();
};

TEST_F(FileFailurePointsTest, SaveInPlaceKeepsTheOldFileOrWritesTheWholeNewOne) {
    const SaveOverOldFile save = saveOverOldFile();
    const BoardModel& board = *save.board;
    const QString& target = save.target;
    const QByteArray& oldBytes = save.oldBytes;
    const QByteArray& newBytes = save.newBytes;
    const QStringList& entries = save.entries;

    const int points = failEveryOperation(
        "old.trx",
        [&] {
            writeFile(target, oldBytes);
            h.state().document.board = board;
            h.state().document.fileName = target;
            messages().clear();
        },
        [&] {
            RefuseTemporaries refuse;
            ScopedFileFaults installed(refuse);
            windowControls(*h.form).saveAction->trigger();
        },
        [&] {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_EQ(readBytes(target), newBytes);
        },
        [&](const FailurePoint& point) {
            EXPECT_EQ(folderEntries(h.dir.path()), entries) << "nothing is made beside it";
            if (point.op == FileOp::CreateTemporary && point.error.value == EACCES) {
                EXPECT_TRUE(messages().isEmpty()) << "refused as always: saved in place";
                EXPECT_EQ(readBytes(target), newBytes);
                return;
            }
            expectMessage(point);
            // Only closing comes after the bytes are in the file: then it is the whole new
            // board; before, the old one.
            EXPECT_EQ(readBytes(target), point.op == FileOp::Close ? newBytes : oldBytes);
            EXPECT_TRUE(fuzz::sameBoard(h.state().document.board, board));
        });
    report("SaveInPlace", points);
    // check, create, open in place, the header, one of each record, reserve, sync, close
    EXPECT_EQ(points, 3 + 10 + 26 + 3);
}

TEST_F(FileFailurePointsTest, OpenConfigurationKeepsTheFieldsBeforeTheFailureOnly) {
    const QString cfg = h.dir.file("board.cfg");
    const QByteArray cfgBytes = readBytes(cfg);
    ASSERT_EQ(cfgBytes.size(), kConfigFileSize);
    QImage screen;

    const int points = failEveryOperation(
        "board.cfg",
        [&] {
            setMemorySettings(memoryValues);
            messages().clear();
            // A mark on the work space that only a redraw removes.
            QImage& image = h.state().surface.image;
            const QPoint centre = h.state().surface.layout.workSpace.center();
            for (int y = centre.y(); y < centre.y() + 8; ++y) {
                for (int x = centre.x(); x < centre.x() + 8; ++x) image.setPixel(x, y, 0xFFFF00FF);
            }
            screen = image.copy();
        },
        [&] { windowControls(*h.form).openConfigurationAction->trigger(); },
        [&] {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_EQ(configValues(h.state()), fileValues);
            EXPECT_NE(h.state().surface.image, screen) << "a read configuration is redrawn";
        },
        [&](const FailurePoint& point) {
            expectMessage(point);
            // Fields read before the failing read hold the file's values, the others
            // theirs from before; a failing close comes after all fourteen.
            int fieldsRead = 0;
            if (point.op == FileOp::Read) fieldsRead = point.nth - 1;
            if (point.op == FileOp::Close) fieldsRead = 14;
            ConfigValues expected = memoryValues;
            for (int i = 0; i < fieldsRead; ++i) {
                expected[static_cast<std::size_t>(i)] = fileValues[static_cast<std::size_t>(i)];
            }
            EXPECT_EQ(configValues(h.state()), expected) << fieldsRead << " fields read";
            EXPECT_EQ(windowControls(*h.form).showComponentsAction->isChecked(),
                      h.state().settings.display.showComponents);
            EXPECT_EQ(h.state().surface.image, screen) << "a failed read redraws nothing";
            EXPECT_EQ(readBytes(cfg), cfgBytes);
        });
    report("OpenConfiguration", points);
    EXPECT_EQ(points, 1 + 14 + 1);  // open, fourteen fields, close
}

TEST_F(FileFailurePointsTest, SaveConfigurationKeepsTheOldFileAndTheSettings) {
    const QString cfg = h.dir.file("board.cfg");
    const QByteArray cfgBytes = readBytes(cfg);
    const QStringList entries = folderEntries(h.dir.path());
    setConfigValues(scratch, memoryValues);
    WriteConfiguration(h.dir.file("expected.cfg"), scratch.settings.colors, scratch.settings.display, scratch.settings.print);
    const QByteArray newBytes = readBytes(h.dir.file("expected.cfg"));
    QFile::remove(h.dir.file("expected.cfg"));

    const int points = failEveryOperation(
        "board.cfg",
        [&] {
            writeFile(cfg, cfgBytes);
            setMemorySettings(memoryValues);
            messages().clear();
        },
        [&] { windowControls(*h.form).saveConfigurationAction->trigger(); },
        [&] {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_EQ(readBytes(cfg), newBytes);
        },
        [&](const FailurePoint& point) {
            if (point.op == FileOp::CreateTemporary && point.error.value == EACCES) {
                // The folder refuses a new file, the file itself is writable: saved in place.
                EXPECT_TRUE(messages().isEmpty());
                EXPECT_EQ(readBytes(cfg), newBytes);
                EXPECT_EQ(folderEntries(h.dir.path()), entries);
                return;
            }
            expectMessage(point);
            EXPECT_EQ(readBytes(cfg), cfgBytes);
            EXPECT_EQ(folderEntries(h.dir.path()), entries) << "no temporary file is left";
            EXPECT_EQ(configValues(h.state()), memoryValues);
        });
    report("SaveConfiguration", points);
    EXPECT_EQ(points, 3 + 14 + 3);
}

/// Start-up: a failing read of board.cfg or board.lib is reported and ends the start-up
/// sequence; the window runs with what was read.
class StartupFailurePointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EditorState scratch;
        setConfigValues(scratch, fileValues);
        WriteConfiguration(h.dir.file("board.cfg"), scratch.settings.colors, scratch.settings.display, scratch.settings.print);
        writeFile(h.dir.file("board.lib"), smallLibrary());
        defaults.setDefaults();
    }

    MainWindowHarness h{false};
    const ConfigValues fileValues = otherConfigValues(3);
    EditorState defaults;
};

TEST_F(StartupFailurePointsTest, LibraryReadFailureKeepsTheSettingsAndLoadsNoShape) {
    const QByteArray libBytes = readBytes(h.dir.file("board.lib"));
    const int points = failEveryOperation(
        "board.lib",
        [&] {
            h.form.reset();
            h.dialogs.messages.clear();
        },
        [&] { h.start(); },
        [&] {
            EXPECT_TRUE(h.dialogs.messages.isEmpty());
            EXPECT_EQ(h.state().components.library.componentCount, 2);
            EXPECT_EQ(h.state().components.library.shape(h.state().components.current.name.view()).pads.count, 2);
        },
        [&](const FailurePoint& point) {
            EXPECT_EQ(h.dialogs.messages, QStringList{QString(point.error.message) + "."});
            EXPECT_EQ(configValues(h.state()), fileValues) << "board.cfg was read before";
            EXPECT_EQ(h.state().components.library.shape(h.state().components.current.name.view()).pads.count, 0) << "no shape is loaded";
            EXPECT_TRUE(h.form->isVisible()) << "the window runs";
            EXPECT_EQ(readBytes(h.dir.file("board.lib")), libBytes);
        });
    report("StartupLibrary", points);
    EXPECT_EQ(points, 3);  // open, the one read of the whole file, close
}

TEST_F(StartupFailurePointsTest, ConfigurationReadFailureSkipsTheLibrary) {
    const int points = failEveryOperation(
        "board.cfg",
        [&] {
            h.form.reset();
            h.dialogs.messages.clear();
        },
        [&] { h.start(); },
        [&] {
            EXPECT_TRUE(h.dialogs.messages.isEmpty());
            EXPECT_EQ(configValues(h.state()), fileValues);
        },
        [&](const FailurePoint& point) {
            EXPECT_EQ(h.dialogs.messages, QStringList{QString(point.error.message) + "."});
            int fieldsRead = 0;
            if (point.op == FileOp::Read) fieldsRead = point.nth - 1;
            if (point.op == FileOp::Close) fieldsRead = 14;
            ConfigValues expected = configValues(defaults);
            for (int i = 0; i < fieldsRead; ++i) {
                expected[static_cast<std::size_t>(i)] = fileValues[static_cast<std::size_t>(i)];
            }
            EXPECT_EQ(configValues(h.state()), expected);
            EXPECT_EQ(windowControls(*h.form).showComponentsAction->isChecked(),
                      h.state().settings.display.showComponents);
            EXPECT_EQ(h.state().components.library.componentCount, 0) << "the library is not read";
        });
    report("StartupConfiguration", points);
    EXPECT_EQ(points, 16);
}

}  // namespace
}  // namespace veltrona

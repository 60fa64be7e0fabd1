// SPDX-License-Identifier: GPL-3.0-or-later
// A process killed with SIGKILL at a random moment while it saves leaves the old board or the
// new one, whole, and the next save leaves no temporary behind. Seeded, so a failing trial can
// be run again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "core/support/TempFiles.h"
#include "model/BoardFile.h"

namespace veltrona {
namespace {

using namespace testing;

std::unique_ptr<BoardModel> boardWithTracks(int tracks, int16_t salt) {
    auto board = std::make_unique<BoardModel>();
    board->trackCount = static_cast<int16_t>(tracks);
    for (int i = 1; i <= tracks; ++i) {
        board->tracks[i] = TrackSegment{int16_t(i), salt, int16_t(i + 1), salt, 5};
    }
    return board;
}

TEST(KillDuringSave, TheTargetHoldsTheOldOrTheNewBoardAndNoTemporaryOutlivesTheNextSave) {
    constexpr unsigned kSeed = 20240619;
    constexpr int kTrials = 220;
    std::mt19937 random(kSeed);
    QTemporaryDir dir;
    const QString target = dir.filePath("board.trx");
    // Boards of different lengths, so a mixed or cut file cannot pass for either.
    const auto oldBoard = boardWithTracks(250, 1);
    const auto newBoard = boardWithTracks(600, 2);
    SaveBoardFile(*oldBoard, target);
    const QByteArray oldBytes = fileBytes(target);
    SaveBoardFile(*newBoard, target);
    const QByteArray newBytes = fileBytes(target);
    ASSERT_NE(oldBytes.size(), newBytes.size());

    int killedMidway = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", trial " + std::to_string(trial));
        const auto delay = std::chrono::microseconds(random() % 4000);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two boards in turn until killed.
            for (int i = 0;; ++i) {
                try {
                    SaveBoardFile(i % 2 == 0 ? *newBoard : *oldBoard, target);
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        const QByteArray held = fileBytes(target);
        ASSERT_TRUE(held == oldBytes || held == newBytes)
            << "the target holds " << held.size() << " bytes, neither board";
        const QStringList names = entries(dir.path());
        killedMidway += names.size() > 1 ? 1 : 0;

        // The next save removes what the killed process left.
        SaveBoardFile(trial % 2 == 0 ? *oldBoard : *newBoard, target);
        ASSERT_EQ(entries(dir.path()), QStringList{"board.trx"});
    }
    // The trials struck during a save (a temporary was left) in a good share of the runs.
    std::cout << "[ kill -9  ] " << kTrials << " trials, " << killedMidway
              << " killed with a temporary on the disk\n";
    EXPECT_GT(killedMidway, kTrials / 10);
}

}  // namespace
}  // namespace veltrona

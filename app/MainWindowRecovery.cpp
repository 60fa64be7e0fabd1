// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy of unsaved work: each editor writes its own copy a moment after the last
// change (at most a few seconds late while editing goes on, and when the program is told to
// end by SIGTERM or SIGHUP); the copies of editors that are gone are offered back at the next
// start and when their board is opened; Save and a clean exit remove the editor's own copy.
#include <QFileInfo>
#include <algorithm>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "model/RecoveryFile.h"
#include "platform/BinaryFile.h"
#include "platform/ui/DialogService.h"
#include "settings/FileLocations.h"
#include "app/MainWindow.h"
#include "workspace/Renderer.h"

namespace veltrona {

namespace {

/// The self-pipe of the termination signals: the handler only writes the signal's number,
/// the event loop reads it.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

QString shownTime(const QDateTime& utc) {
    return QLocale::system().toString(utc.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace

void MainWindow::connectRecovery() {
    recoveryCopy_ = std::make_unique<OwnRecoveryCopy>(searchFolders().userConfig);
    recoveryQuietTimer_ = new QTimer(this);
    recoveryQuietTimer_->setSingleShot(true);
    recoveryQuietTimer_->setInterval(kRecoveryQuietDelay);
    recoveryLongestTimer_ = new QTimer(this);
    recoveryLongestTimer_->setSingleShot(true);
    recoveryLongestTimer_->setInterval(kRecoveryLongestDelay);
    for (QTimer* timer : {recoveryQuietTimer_, recoveryLongestTimer_}) {
        connect(timer, &QTimer::timeout, this, [this] { writeRecoveryCopyIfChanged(); });
    }
    connect(history_.get(), &DocumentHistory::documentChanged, this, [this] {
        ++changes_;
        recoveryQuietTimer_->start();
        if (!recoveryLongestTimer_->isActive()) recoveryLongestTimer_->start();
    });
}

void MainWindow::setRecoveryDelays(std::chrono::milliseconds quiet,
                                   std::chrono::milliseconds longest) {
    recoveryQuietTimer_->setInterval(quiet);
    recoveryLongestTimer_->setInterval(longest);
}

void MainWindow::handleTerminationSignals() {
    if (signalPipe[0] >= 0) return;  // one window per process takes them
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        if (::read(signalPipe[0], &number, 1) != 1) return;
        writeRecoveryCopyIfChanged();
        // End as the signal would have ended the program: the copy stays for the next start.
        std::signal(number, SIG_DFL);
        std::raise(number);
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool MainWindow::writeRecoveryCopyIfChanged() {
    if (!isModified() || changesWritten_ == changes_) return false;
    try {
        const QString name =
            state_->document.fileName == kUnnamedBoardFile ? QString() : state_->document.fileName;
        recoveryCopy_->write(state_->document.board, name);
    } catch (const IoError& error) {
        // Not shown: a box every few seconds would stop the user's work.
        qWarning("veltrona: the recovery copy cannot be written: %s", qPrintable(error.boxText()));
        return false;
    }
    copyHoldsTheBoard();
    return true;
}

void MainWindow::copyHoldsTheBoard() {
    changesWritten_ = changes_;
    recoveryQuietTimer_->stop();
    recoveryLongestTimer_->stop();
}

void MainWindow::removeRecoveryCopy() {
    copyHoldsTheBoard();
    try {
        recoveryCopy_->remove();
    } catch (const IoError& error) {
        qWarning("veltrona: the recovery copy cannot be removed: %s", qPrintable(error.boxText()));
    }
}

namespace {

/// Whether a copy made while editing `originalName` belongs to the board file `board`.
bool sameBoard(const QString& originalName, const QString& board) {
    if (originalName.isEmpty() || board.isEmpty()) return false;
    const QFileInfo a(originalName);
    const QFileInfo b(board);
    if (a.absoluteFilePath() == b.absoluteFilePath()) return true;
    const QString canonicalA = a.canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == b.canonicalFilePath();
}

}  // namespace

bool MainWindow::offerAbandonedCopy(AbandonedCopy& copy) {
    const QString& original = copy.content.originalName;
    const QString name =
        original.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(original).fileName();
    const std::optional<bool> restore = dialogs_->askToRestore(
        this, QStringLiteral("Unsaved changes to %1 were kept from %2. Restore them?")
                  .arg(name, shownTime(copy.content.writtenAt)));
    if (!restore) return false;  // Later: the copy stays for another time
    if (!*restore) {
        try {
            copy.file.remove();
            copy.lock->removeAndRelease();
        } catch (const IoError& error) {
            dialogs_->showMessage(this, QStringLiteral("The recovery copy %1 cannot be removed: %2")
                                            .arg(copy.file.path(), error.boxText()));
        }
        return false;
    }
    restoreAbandonedCopy(copy);
    return true;
}

void MainWindow::restoreAbandonedCopy(AbandonedCopy& copy) {
    EditorState& s = *state_;
    const Document before = s.document;
    s.document.board = *copy.content.board;
    const QString& original = copy.content.originalName;
    s.document.fileName = original.isEmpty() ? kUnnamedBoardFile : original;
    s.editing.pointer.trackInProgress = false;
    RedrawWorkSpace(s.workSpaceDrawing());
    refreshSurface();
    // A step of its own, so the restore can be undone, and unsaved until Save.
    recordChange(before, QStringLiteral("Restore"));
    updateTitle();
    // The copy now holds this editor's unsaved work: it is this editor's own from here on,
    // removed by its Save or clean exit and rewritten by its changes.
    try {
        recoveryCopy_->adopt(std::move(copy));
        copyHoldsTheBoard();
    } catch (const IoError& error) {
        qWarning("veltrona: the recovery copy cannot be replaced: %s", qPrintable(error.boxText()));
    }
}

void MainWindow::offerRecoveryCopiesAtStart(const QString& board) {
    AbandonedCopies found = TakeAbandonedCopies(recoveryCopy_->folder());
    for (const QString& problem : found.problems) dialogs_->showMessage(this, problem);
    std::vector<AbandonedCopy>& copies = found.copies;
    bool opened = false;
    if (!board.isEmpty()) {
        // The named board's own copy first, asked about over the board it belongs to.
        const auto own = std::find_if(copies.begin(), copies.end(), [&](const AbandonedCopy& c) {
            return sameBoard(c.content.originalName, board);
        });
        if (own != copies.end()) {
            opened = loadBoard(board);
            if (offerAbandonedCopy(*own)) return;
            copies.erase(own);
        }
    }
    for (AbandonedCopy& copy : copies) {
        if (offerAbandonedCopy(copy)) return;
    }
    if (!board.isEmpty() && !opened) loadBoard(board);
}

void MainWindow::offerRecoveryCopiesOf(const QString& openedBoard) {
    AbandonedCopies found = TakeAbandonedCopies(recoveryCopy_->folder());
    for (const QString& problem : found.problems) dialogs_->showMessage(this, problem);
    for (AbandonedCopy& copy : found.copies) {
        if (!sameBoard(copy.content.originalName, openedBoard)) continue;
        if (offerAbandonedCopy(copy)) return;
    }
}

}  // namespace veltrona

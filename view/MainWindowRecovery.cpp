// The recovery copy of unsaved work: written while the board has unsaved changes (at most
// once a minute, and when the program is told to end by SIGTERM or SIGHUP), offered back at
// the next start or when the board it was made from is opened, removed by Save and by a
// clean exit.
#include <QFileInfo>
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
#include "view/MainWindow.h"
#include "view/Renderer.h"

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
    connect(history_.get(), &DocumentHistory::documentChanged, this, [this] { ++changes_; });
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setInterval(RecoveryInterval);
    connect(recoveryTimer_, &QTimer::timeout, this, [this] { writeRecoveryCopyIfChanged(); });
    recoveryTimer_->start();
}

void MainWindow::setRecoveryInterval(std::chrono::milliseconds interval) {
    recoveryTimer_->setInterval(interval);
    recoveryTimer_->start();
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

RecoveryFile MainWindow::recoveryFile() const { return RecoveryFile(searchFolders().userConfig); }

bool MainWindow::writeRecoveryCopyIfChanged() {
    if (!isModified() || changesWritten_ == changes_) return false;
    try {
        const QString name =
            state_->document.fileName == kUnnamedBoardFile ? QString() : state_->document.fileName;
        recoveryFile().write(state_->document.board, name);
    } catch (const IoError& error) {
        // Not shown: a box every minute would stop the user's work.
        qWarning("veltrona: the recovery copy cannot be written: %s", qPrintable(error.boxText()));
        return false;
    }
    changesWritten_ = changes_;
    return true;
}

void MainWindow::removeRecoveryCopy() {
    changesWritten_ = changes_;
    try {
        recoveryFile().remove();
    } catch (const IoError& error) {
        qWarning("veltrona: the recovery copy cannot be removed: %s", qPrintable(error.boxText()));
    }
}

void MainWindow::offerRecoveryCopy(const QString& openedBoard) {
    const RecoveryFile recovery = recoveryFile();
    if (!recovery.exists()) return;
    std::optional<RecoveredBoard> copy;
    try {
        copy = recovery.read();
    } catch (const IoError& error) {
        dialogs_->showMessage(this, QStringLiteral("The recovery copy %1 cannot be read: %2")
                                        .arg(recovery.path(), error.boxText()));
        return;
    }
    if (!copy) return;
    // When a board is opened, only its own copy is offered.
    if (!openedBoard.isEmpty() &&
        QFileInfo(copy->originalName).absoluteFilePath() != QFileInfo(openedBoard).absoluteFilePath()) {
        return;
    }
    const QString name = copy->originalName.isEmpty() ? QStringLiteral("Untitled")
                                                      : QFileInfo(copy->originalName).fileName();
    const std::optional<bool> restore = dialogs_->askToRestore(
        this, QStringLiteral("Unsaved changes to %1 were kept from %2. Restore them?")
                  .arg(name, shownTime(copy->writtenAt)));
    if (!restore) return;
    if (!*restore) {
        removeRecoveryCopy();
        return;
    }
    EditorState& s = *state_;
    const Document before = s.document;
    s.document.board = *copy->board;
    s.document.fileName = copy->originalName.isEmpty() ? kUnnamedBoardFile : copy->originalName;
    hidePointerDecorations();
    s.editing.pointer.TrackInProgress = false;
    RedrawWorkSpace(s);
    refreshSurface();
    // A step of its own, so the restore can be undone, and unsaved until Save.
    recordChange(before, QStringLiteral("Restore"));
    updateTitle();
}

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QStringList>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "model/BoardModel.h"
#include "platform/BinaryFile.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/EditorState.h"
#include "app/MainWindow.h"

namespace veltrona::testing {

/// The errno values a file operation can fail with, each with the message the user reads.
struct ErrnoCase {
    int value;
    // Held without the final full stop: the box shows "Disk full.", so the tests append "." before
    // they compare.
    const char* message;
};
// Each operation a command does is failed once per entry, so an entry added here lengthens each
// sweep: Save has 3 + 10 + 26 + 3 = 42 failure points, which makes 42 x 7 = 294 failed runs.
inline constexpr std::array<ErrnoCase, 7> kErrnoCases = {{
    {ENOENT, "File not found"},
    {EACCES, "File access denied"},
    {ENOSPC, "Disk full"},
    {EINVAL, "Invalid filename"},
    {EMFILE, "Too many open files"},
    {ENODEV, "Invalid drive"},
    {EIO, "I/O error 5"},
}};

// failEveryOperation walks this list, so an operation left out would be counted by the recorder
// but not failed, and the expected number of points would no longer match. Keep the array size
// equal to the entries, since a shorter list still compiles and pads itself with the zero value of
// FileOp.
inline constexpr std::array<FileOp, 11> kAllFileOps = {
    FileOp::OpenRead, FileOp::CheckWritable, FileOp::CreateTemporary, FileOp::CopyPermissions,
    FileOp::OpenInPlace, FileOp::Read, FileOp::Write, FileOp::Reserve, FileOp::Sync,
    FileOp::Close, FileOp::Rename};

inline const char* fileOpName(FileOp op) {
    switch (op) {
        case FileOp::OpenRead:
            return "open";
        case FileOp::CheckWritable:
            return "check-writable";
        case FileOp::CreateTemporary:
            return "create";
        case FileOp::Read:
            return "read";
        case FileOp::Write:
            return "write";
        case FileOp::Sync:
            return "sync";
        case FileOp::Close:
            return "close";
        case FileOp::Rename:
            return "rename";
        case FileOp::CopyPermissions:
            return "copy-permissions";
        case FileOp::OpenInPlace:
            return "open-in-place";
        case FileOp::Reserve:
            return "reserve";
    }
    // Reached only by a value outside the cases; without a default label the compiler can warn
    // when a new FileOp has no name here.
    return "?";
}

/// Passes to `inner` only the operations on files whose name ends in `suffix`; the others run.
class FaultsForFile final : public FileFaults {
public:
    // Keeps a reference to `inner`, which must therefore outlive this filter; the tests declare
    // the seam outside the block that holds the filter.
    FaultsForFile(FileFaults& inner, QString suffix) : inner_(inner), suffix_(std::move(suffix)) {}
    int errorFor(const FileOperation& operation) override {
        // Zero means no fault, so the operation is carried out. The inner seam never sees other
        // files, which keeps its nth count tied to the one file under test.
        return operation.path.endsWith(suffix_) ? inner_.errorFor(operation) : 0;
    }

private:
    FileFaults& inner_;
    QString suffix_;
};

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A marker rather than empty bytes, so that a missing file does not compare equal to an empty
    // one.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

/// The names in a folder, hidden ones (a save's temporary file) included.
inline QStringList folderEntries(const QString& folder) {
    // Sorted by name, so listings taken before and after a command can be compared directly.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/// The fourteen settings board.cfg holds, in file order, as plain numbers.
using ConfigValues = std::array<int64_t, 14>;

// The order matters: when the nth read fails, the tests expect entries 0 to n - 2 from the file
// and the rest unchanged. setConfigValues must use the same order.
inline ConfigValues configValues(const EditorState& s) {
    const ColorSet& c = s.settings.colors;
    return {c.boardColor,
            c.gridColor,
            c.selectionColor,
            c.textColor,
            c.componentColor,
            c.trackColor,
            c.padColor,
            c.viaColor,
            c.fillColor,
            s.settings.display.showComponents ? 1 : 0,
            s.settings.display.componentWidth,
            s.settings.print.portrait ? 1 : 0,
            s.settings.print.printerDpi,
            s.settings.print.boardPpi};
}

inline void setConfigValues(EditorState& s, const ConfigValues& v) {
    ColorSet& c = s.settings.colors;
    // Same order as the first nine entries of configValues.
    Color* fields[] = {&c.boardColor, &c.gridColor,      &c.selectionColor,
                       &c.textColor,  &c.componentColor, &c.trackColor,
                       &c.padColor,   &c.viaColor,       &c.fillColor};
    for (int i = 0; i < 9; ++i) *fields[i] = static_cast<Color>(v[static_cast<std::size_t>(i)]);
    s.settings.display.showComponents = v[9] != 0;
    // The casts narrow, so a value must fit its field (0 to 255 here) or it will not read back
    // equal through configValues.
    s.settings.display.componentWidth = static_cast<uint8_t>(v[10]);
    s.settings.print.portrait = v[11] != 0;
    s.settings.print.printerDpi = static_cast<uint16_t>(v[12]);
    s.settings.print.boardPpi = static_cast<uint16_t>(v[13]);
}

/// Settings unlike the defaults in every field.
inline ConfigValues otherConfigValues(int salt) {
    // Consecutive salts differ in each field, so a test can tell which source a field came from: 3
    // gives switches 1 and 0, width 1, 603 and 75, while 4 gives 0 and 1, 2, 604 and 76. Salts of
    // equal parity share both switches.
    ConfigValues v{};
    for (int i = 0; i < 9; ++i) v[static_cast<std::size_t>(i)] = 0x00102030 + 0x010101 * (i + salt);
    v[9] = salt % 2;
    v[10] = 1 + salt % 3;
    v[11] = (salt + 1) % 2;
    v[12] = 600 + salt;
    v[13] = 72 + salt;
    return v;
}

/// A board with one object of each kind (or `perKind` of each), unlike the default board.
inline void fillSmallBoard(BoardModel& b, int salt, int perKind = 1) {
    b.boardRect = BoardRect{int16_t(2 + salt), 3, int16_t(400 + salt), 250};
    b.textCount = int16_t(perKind);
    b.compCount = int16_t(perKind);
    b.trackCount = int16_t(perKind);
    b.padCount = int16_t(perKind);
    b.viaCount = int16_t(perKind);
    b.fillCount = int16_t(perKind);
    // Records are numbered from 1, so slot 0 is left as it was, as are the slots after `perKind`.
    for (int i = 1; i <= perKind; ++i) {
        // Sets the records apart by index and salt: salt 2 with two of each gives 12 and 22. Sums
        // with k become int again, hence the casts inside the braces below.
        const auto k = int16_t(10 * i + salt);
        b.texts[i] = BoardText{k, k, "Label", "DejaVu Sans", 10, kFontItalic};
        b.comps[i] =
            BoardComponent{int16_t(k + 50), int16_t(k + 50), salt % 2 ? "LED" : "DIP 8", -1, 1, true};
        b.tracks[i] = TrackSegment{k, 20, int16_t(k + 100), 20, 5};
        b.pads[i] = BoardPad{int16_t(k + 5), 60, 5};
        b.vias[i] = BoardVia{int16_t(k + 7), 80, 10, 5};
        b.fills[i] = FillSeed{int16_t(k + 9), 120};
    }
}

/// The main window on the scripted dialogs, started in a working directory that holds the
/// start-up files.
class MainWindowHarness {
public:
    // Pass false when the test writes its own start-up files; either way they must be in place
    // before start().
    explicit MainWindowHarness(bool writeFiles = true) {
        if (writeFiles) writeStartupFiles(dir.path());
    }
    MainWindow& start() {
        // May be called again for a fresh start-up. The assignment destroys an earlier window only
        // after the new one is built, so the start-up tests reset `form` first.
        form = std::make_unique<MainWindow>(&dialogs);
        form->start();
        // Handles the events already queued by the start, so the tests begin from a settled
        // window.
        QApplication::processEvents();
        return *form;
    }
    // Needs start() first, as `form` is null until then.
    EditorState& state() { return form->state(); }

    // Members are destroyed in reverse order: the window goes first, then the dialogs it points
    // to, then the directory. Keep `form` last.
    ScopedWorkingDirectory dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
};

}  // namespace veltrona::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <string>

#include "core/support/TempFiles.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"

namespace veltrona {
namespace {

using namespace testing;  // the temporary-file helpers

/// The settings board.cfg keeps, at their built-in defaults.
struct Settings {
    ColorSet colors;
    DisplaySwitches display;
    PrintSettings print;
    // The result refers to these members, so what `ReadConfiguration` stores through it lands in
    // this object, which has to outlive the call.
    ConfigurableSettings refs() { return {colors, display, print}; }
};

/// Settings other than the defaults in every field.
Settings custom() {
    Settings s;
    s.colors.boardColor = 0x00102030;
    s.colors.gridColor = 0x00405060;
    // A negative colour takes all four bytes in the file: -5 is stored as FB FF FF FF and has to
    // come back with its sign.
    s.colors.selectionColor = -5;
    s.colors.textColor = 0x00010203;
    s.colors.componentColor = 0x00AABBCC;
    s.colors.trackColor = 0x00000001;
    s.colors.padColor = 0x00FF0000;
    s.colors.viaColor = 0x0000FF00;
    s.colors.fillColor = kButtonFaceColor;
    s.display.showComponents = false;
    s.display.componentWidth = 7;
    s.print.portrait = true;
    s.print.printerDpi = 600;  // 58 02
    s.print.boardPpi = 72;
    return s;
}

void write(const QString& path, const Settings& s) {
    WriteConfiguration(path, s.colors, s.display, s.print);
}

void expectPrintFields(const PrintSettings& actual, const PrintSettings& expected) {
    EXPECT_EQ(actual.portrait, expected.portrait);
    EXPECT_EQ(actual.printerDpi, expected.printerDpi);
    EXPECT_EQ(actual.boardPpi, expected.boardPpi);
}

class ConfigFileTest : public ::testing::Test {
protected:
    // Names resolve inside `dir_`, which is new for each test, so no file exists here until the
    // test writes one.
    QString path(const char* name = "board.cfg") const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(ConfigFileTest, DefaultsWriteTheFortyThreeBytes) {
    write(path(), Settings{});
    // Nine little-endian colours fill bytes 0 to 35, then come one byte each for the component
    // switch, the width and the orientation, and two bytes for each resolution: 36 + 3 + 4 = 43.
    // 2C 01 is 0x012C, or 300, and 60 00 is 96. `fromHex` skips the spaces, and comparing as hex
    // text keeps a mismatch readable.
    EXPECT_EQ(fileBytes(path()).toHex(' '),
              QByteArray::fromHex("F0FFFFFF FFFFFF00 FFFF0000 FF000000 FFFFFF00 FF000000"
                                  "FF000000 FF000000 FF000000 01 02 00 2C01 6000")
                  .toHex(' '));
}

TEST_F(ConfigFileTest, ReadingBackGivesEverySavedSetting) {
    const Settings saved = custom();
    write(path(), saved);
    const QByteArray bytes = fileBytes(path());
    ASSERT_EQ(bytes.size(), kConfigFileSize);
    EXPECT_EQ(bytes.mid(36, 3).toHex(' '), "00 07 01");

    // Starts from the defaults, which differ from `saved`, so a field the reader passed over would
    // show up below.
    Settings read;
    ReadConfiguration(path(), read.refs());
    EXPECT_EQ(read.colors, saved.colors);
    EXPECT_FALSE(read.display.showComponents);
    EXPECT_EQ(read.display.componentWidth, 7);
    expectPrintFields(read.print, saved.print);
}

TEST_F(ConfigFileTest, AnyNonzeroSwitchByteMeansOn) {
    write(path(), Settings{});
    QByteArray bytes = fileBytes(path());
    // Byte 36 is the component switch and byte 38 the orientation. Neither 0x05 nor 0x80 is the 1
    // that the writer stores for true.
    bytes[36] = '\x05';
    bytes[38] = '\x80';
    putFile(path(), bytes);
    Settings read;
    // The default is already true, so it is turned off first; otherwise the check would pass even
    // if the byte were ignored.
    read.display.showComponents = false;
    ReadConfiguration(path(), read.refs());
    EXPECT_TRUE(read.display.showComponents);
    EXPECT_TRUE(read.print.portrait);
}

TEST_F(ConfigFileTest, ShortFileKeepsWhatWasReadAndReportsTheEnd) {
    write(path("full.cfg"), custom());
    const QByteArray full = fileBytes(path("full.cfg"));
    const Settings saved = custom();

    {  // 39 bytes: colours, show byte, width and orientation; the resolutions stay.
        putFile(path(), full.left(39));
        Settings read;
        // The error comes only when a field runs past the end, so the fields read before it keep
        // their new values.
        EXPECT_EQ(ioErrorOf([&] { ReadConfiguration(path(), read.refs()); }), kReadBeyondEnd);
        EXPECT_EQ(read.colors, saved.colors);
        EXPECT_FALSE(read.display.showComponents);
        EXPECT_EQ(read.display.componentWidth, 7);
        EXPECT_TRUE(read.print.portrait);
        EXPECT_EQ(read.print.printerDpi, 300);
        EXPECT_EQ(read.print.boardPpi, 96);
    }
    {  // 40 bytes: only the low byte of printerDpi is replaced: 0x012C becomes 0x0158.
        putFile(path(), full.left(40));
        Settings read;
        EXPECT_EQ(ioErrorOf([&] { ReadConfiguration(path(), read.refs()); }), kReadBeyondEnd);
        // The saved 600 is 0x0258 and its low byte 58 comes first in the file. The high byte 01 of
        // the default 300 stays, which gives 344, neither the old nor the new value.
        EXPECT_EQ(read.print.printerDpi, 0x0158);
        EXPECT_EQ(read.print.boardPpi, 96);
    }
    {  // 6 bytes: boardColor whole, the low two bytes of gridColor, the rest as before.
        putFile(path(), full.left(6));
        Settings read;
        EXPECT_EQ(ioErrorOf([&] { ReadConfiguration(path(), read.refs()); }), kReadBeyondEnd);
        EXPECT_EQ(read.colors.boardColor, saved.colors.boardColor);
        // The saved gridColor 0x00405060 is stored as 60 50 40 00, and only 60 50 is present. The
        // upper half of the default 0x00FFFFFF remains, hence 0x00FF5060.
        EXPECT_EQ(read.colors.gridColor, 0x00FF5060);
        EXPECT_EQ(read.colors.selectionColor, ColorSet{}.selectionColor);
        EXPECT_TRUE(read.display.showComponents);
        EXPECT_EQ(read.display.componentWidth, 2);
        EXPECT_FALSE(read.print.portrait);
    }
}

TEST_F(ConfigFileTest, MissingFileIsReportedAndChangesNothing) {
    // Starting from non-default values shows that a missing file does not reset the settings to
    // their defaults either.
    Settings read = custom();
    EXPECT_EQ(ioErrorOf([&] { ReadConfiguration(path(), read.refs()); }), "File not found");
    EXPECT_EQ(read.colors, custom().colors);
    EXPECT_EQ(read.display.componentWidth, 7);
    expectPrintFields(read.print, custom().print);
}

TEST_F(ConfigFileTest, WriteProtectedFileIsReadWithoutAskingForWriteAccess) {
    write(path(), custom());
    // Mode 0444 alone proves little when the tests run as root, who may write anyway, so the file
    // operations are counted as well.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    FailNthFileOp recorder;
    Settings read;
    {
        // Installed only around the read, so the operations of `write` above stay out of the
        // counts.
        ScopedFileFaults installed(recorder);
        ReadConfiguration(path(), read.refs());
    }
    EXPECT_EQ(read.colors, custom().colors);
    EXPECT_EQ(recorder.countOf(FileOp::OpenRead), 1);
    EXPECT_EQ(recorder.countOf(FileOp::CheckWritable), 0);
    EXPECT_EQ(recorder.countOf(FileOp::CreateTemporary), 0);
    EXPECT_EQ(recorder.countOf(FileOp::Write), 0);
    // One read for each field: nine colours, three single bytes and two resolutions.
    EXPECT_EQ(recorder.countOf(FileOp::Read), 14);
}

TEST_F(ConfigFileTest, FileThatCannotBeOpenedForWritingIsRead) {
    // A running program's file cannot be opened for writing, not even by root (ETXTBSY);
    // reading this test's own executable as a configuration shows that the reader asks for
    // read access only.
    const QString exe = QStringLiteral("/proc/self/exe");
    // Tries for write access first: where the system grants it, a successful read would say
    // nothing about the access the reader asked for.
    const int fd = ::open(QFile::encodeName(exe).constData(), O_RDWR);
    if (fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this system lets a running executable be opened for writing";
    }
    Settings read;
    ReadConfiguration(exe, read.refs());
    // The first colour takes the first four bytes of the file, 7F 45 4C 46, which read as a
    // little-endian number are 0x464C457F.
    EXPECT_EQ(static_cast<uint32_t>(read.colors.boardColor), 0x464C457Fu);  // "\x7F" "ELF"
}

TEST_F(ConfigFileTest, FailedWriteLeavesTheOldFileIntact) {
    write(path(), custom());
    const QByteArray old = fileBytes(path());
    // Each case names the operation that fails, which occurrence of it, the error code and the
    // message expected. The tenth write is chosen so that the failure comes after part of the
    // output has been written.
    const InjectedFailure cases[] = {
        {FileOp::CheckWritable, 1, EACCES, "File access denied"},
        {FileOp::Write, 10, ENOSPC, "Disk full"},
        {FileOp::Close, 1, EIO, "I/O error 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Writes the defaults over the custom settings, so even a partial replacement would change
        // the bytes compared next.
        EXPECT_EQ(ioErrorWith(c, [&] { write(path(), Settings{}); }), c.message);
        EXPECT_EQ(fileBytes(path()), old);
        // Hidden files are listed too, so a leftover temporary file is noticed even if its name
        // starts with a dot.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"board.cfg"});
    }
}

}  // namespace
}  // namespace veltrona

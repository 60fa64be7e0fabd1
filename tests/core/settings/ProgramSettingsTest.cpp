// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "settings/ProgramSettings.h"

namespace veltrona {
namespace {

// Opening with WriteOnly alone truncates the file, so a second call on the same path leaves none
// of the earlier bytes. The QFile closes when the helper returns, which puts the bytes on disk
// before the code under test opens the path. A failed ASSERT_TRUE leaves just this helper; the
// calling test goes on.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ProgramSettingsArtwork, RoundTripKeepsEveryOptionAndOtherKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config/veltrona/veltrona.ini");  // folder made on write
    // Neither the file nor its folders exist yet. A missing file counts as normal: defaults and an
    // empty problem text, unlike the damaged files tested further down.
    EXPECT_EQ(ProgramSettings::artworkOptions(path).options, ArtworkOptions{});
    EXPECT_TRUE(ProgramSettings::artworkOptions(path).problem.isEmpty());
    ArtworkOptions o;
    o.mirror = true;
    o.negative = true;
    // Neither 100.30 nor 99.85 has an exact binary form, so this also exercises the conversion to
    // text and back.
    o.scaleX = 100.30;
    o.scaleY = 99.85;
    // An empty string means the write succeeded. Comparing with QString() instead of testing
    // isEmpty() prints the returned message on failure.
    ASSERT_EQ(ProgramSettings::setArtworkOptions(o, path), QString());
    const ArtworkSettingsRead read = ProgramSettings::artworkOptions(path);
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    EXPECT_EQ(read.options, o);
    // Keys of other parts of the program survive a write.
    {
        // The inner block closes the file before the next write, so the appended section is on
        // disk when setArtworkOptions runs again.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[export]\npadDrillMm=1.1\n");
    }
    // One option changes, so the final comparison can tell the second write from the first.
    o.mirror = false;
    ASSERT_EQ(ProgramSettings::setArtworkOptions(o, path), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("padDrillMm=1.1"));
    EXPECT_EQ(ProgramSettings::artworkOptions(path).options, o);
}

TEST(ProgramSettingsArtwork, SharesTheProgramsOneSettingsFileWithTheGerberDrill) {
    // The test run's configuration folder stands for the user's.
    const QString path = ProgramSettings::filePath();
    EXPECT_TRUE(path.startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")))) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/veltrona/veltrona.ini")) << path.toStdString();
    ArtworkOptions o;
    o.scaleY = 99.85;
    // The drill size goes in first: if storing the artwork options replaced the whole file,
    // padDrillMm would be lost and the checks below would fail.
    ProgramSettings::setPadDrillMm(1.2);
    ASSERT_EQ(ProgramSettings::setArtworkOptions(o), QString());
    EXPECT_EQ(ProgramSettings::artworkOptions().options, o);
    EXPECT_EQ(ProgramSettings::padDrillMm(), 1.2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("[artwork]")) << text.toStdString();
    EXPECT_TRUE(text.contains("scaleYPercent=99.85")) << text.toStdString();
    EXPECT_TRUE(text.contains("padDrillMm=1.2")) << text.toStdString();
    f.close();
    // This file lies in the run's configuration folder, not in a QTemporaryDir, so it is deleted
    // by hand to keep its values from later tests.
    QFile::remove(path);
}

TEST(ProgramSettingsArtwork, DamagedFilesFallBackToDefaultsWithAMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrona.ini");
    struct Case {
        QByteArray bytes;
        ArtworkOptions expected;
    };
    // Expected where a valid mirror=true stands beside one bad value: the fallback works key by
    // key, not for the whole file.
    ArtworkOptions mirrorOnly;
    mirrorOnly.mirror = true;
    // The last entry passes its length because its first byte is zero; built from a plain char
    // pointer, the QByteArray would end there and be empty.
    const Case cases[] = {
        // Out of range, not a number, not a switch: those fall back, good ones are kept.
        {"[artwork]\nmirror=true\nscaleXPercent=250\n", mirrorOnly},
        {"[artwork]\nmirror=true\nscaleYPercent=abc\n", mirrorOnly},
        {"[artwork]\nmirror=true\nnegative=perhaps\n", mirrorOnly},
        {"[artwork]\nscaleXPercent=nan\n", ArtworkOptions{}},
        {QByteArray("\x00\xff\xfe[artwork\nscaleXPercent=\x01\x02\n", 28), ArtworkOptions{}},
    };
    for (const Case& c : cases) {
        put(path, c.bytes);
        const ArtworkSettingsRead read = ProgramSettings::artworkOptions(path);
        EXPECT_EQ(read.options, c.expected) << c.bytes.toStdString();
        EXPECT_TRUE(read.problem.contains("veltrona.ini")) << read.problem.toStdString();
    }
    // A folder where the file should be cannot be read: it is set aside.
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Reading has a side effect here: the folder is renamed to folder.ini.bad, which frees the
    // original name.
    const ArtworkSettingsRead unreadable = ProgramSettings::artworkOptions(folder);
    EXPECT_EQ(unreadable.options, ArtworkOptions{});
    EXPECT_TRUE(unreadable.problem.contains("is a folder, not a regular file; it was set aside"))
        << unreadable.problem.toStdString();
    EXPECT_TRUE(QFileInfo(folder + ".bad").isDir());
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A file without read permission cannot be read (not testable as root, who reads anyway).
    put(path, "[artwork]\nmirror=true\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    if (!QFile(path).open(QIODevice::ReadOnly)) {
        const ArtworkSettingsRead locked = ProgramSettings::artworkOptions(path);
        EXPECT_EQ(locked.options, ArtworkOptions{});
        EXPECT_TRUE(locked.problem.contains("cannot be read")) << locked.problem.toStdString();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(ProgramSettingsArtwork, UnwritableFolderIsReportedAndNothingIsWritten) {
    QTemporaryDir dir;
    // The folder's place is taken by a file: the folder cannot be made.
    put(dir.filePath("veltrona"), "a file");
    // The path runs through a regular file, so this failure also occurs for root, unlike the
    // permission case below.
    const QString path = dir.filePath("veltrona/veltrona.ini");
    ArtworkOptions o;
    o.negative = true;
    const QString problem = ProgramSettings::setArtworkOptions(o, path);
    EXPECT_TRUE(problem.contains("could not be written")) << problem.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    // A folder without write permission (not testable as root, who may write anyway).
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and execute still allow listing and entering the folder, but creating a file in it
    // needs write permission.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(locked + "/probe").open(QIODevice::WriteOnly)) {
        QFile::remove(locked + "/probe");
    } else {
        EXPECT_FALSE(ProgramSettings::setArtworkOptions(o, locked + "/veltrona.ini").isEmpty());
        EXPECT_EQ(ProgramSettings::artworkOptions(locked + "/veltrona.ini").options, ArtworkOptions{});
    }
    // Write access comes back before QTemporaryDir clears the tree, since deleting a folder's
    // contents requires it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
}  // namespace veltrona

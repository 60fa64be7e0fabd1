/*
 * Checks that artwork options survive being written to an ini file and read back, and that file
 * trouble comes back as a message rather than stopping the caller. Reading returns options
 * together with a problem text; writing returns the problem text alone, empty on success. The
 * tests work on real files in a temporary directory of their own, so damaged and unwritable cases
 * go through the file system.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/ArtworkSettings.h"

namespace veltrona {
namespace {

// Opening for writing empties an existing file, so one path can serve several cases. The file is
// closed on return, before the test reads it. A failed assertion leaves this helper but not the
// calling test.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ArtworkSettings, RoundTripKeepsEveryOptionAndOtherKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config/Veltrona/Veltrona.ini");  // folder made on write
    // A missing file is the normal first start: defaults and no message.
    EXPECT_EQ(ReadArtworkSettings(path).options, ArtworkOptions{});
    EXPECT_TRUE(ReadArtworkSettings(path).problem.isEmpty());
    ArtworkOptions o;
    o.mirror = true;
    o.negative = true;
    // The scales have fractions, so storing them as whole percentages would make the comparison
    // fail.
    o.scaleX = 100.30;
    o.scaleY = 99.85;
    ASSERT_EQ(WriteArtworkSettings(path, o), QString());
    const ArtworkSettingsRead read = ReadArtworkSettings(path);
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    EXPECT_EQ(read.options, o);
    // Keys of other parts of the program survive a write.
    {
        // The block closes the file, so the appended group is on disk before the next write has to
        // preserve it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[gerber]\npadDrill=0.8\n");
    }
    o.mirror = false;
    ASSERT_EQ(WriteArtworkSettings(path, o), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("padDrill=0.8"));
    EXPECT_EQ(ReadArtworkSettings(path).options, o);
}

TEST(ArtworkSettings, DamagedFilesFallBackToDefaultsWithAMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Veltrona.ini");
    struct Case {
        // A byte array, because the last case starts with a zero byte, where a plain C string
        // would end; that case passes its length for the same reason.
        QByteArray bytes;
        ArtworkOptions expected;
    };
    ArtworkOptions mirrorOnly;
    mirrorOnly.mirror = true;
    const Case cases[] = {
        // Out of range, not a number, not a switch: those fall back, good ones are kept.
        {"[artwork]\nmirror=true\nscaleXPercent=250\n", mirrorOnly},
        {"[artwork]\nmirror=true\nscaleYPercent=abc\n", mirrorOnly},
        {"[artwork]\nmirror=true\nnegative=perhaps\n", mirrorOnly},
        {"[artwork]\nscaleXPercent=nan\n", ArtworkOptions{}},
        {QByteArray("\x00\xff\xfe[artwork\nscaleXPercent=\x01\x02\n", 28), ArtworkOptions{}},
    };
    for (const Case& c : cases) {
        // Each case replaces the file left by the one before.
        put(path, c.bytes);
        const ArtworkSettingsRead read = ReadArtworkSettings(path);
        EXPECT_EQ(read.options, c.expected) << c.bytes.toStdString();
        EXPECT_TRUE(read.problem.contains("Veltrona.ini")) << read.problem.toStdString();
    }
    // A folder where the file should be cannot be read.
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    const ArtworkSettingsRead unreadable = ReadArtworkSettings(folder);
    EXPECT_EQ(unreadable.options, ArtworkOptions{});
    EXPECT_TRUE(unreadable.problem.contains("cannot be read")) << unreadable.problem.toStdString();
}

TEST(ArtworkSettings, UnwritableFolderIsReportedAndNothingIsWritten) {
    QTemporaryDir dir;
    // The folder's place is taken by a file: the folder cannot be made.
    put(dir.filePath("Veltrona"), "a file");
    const QString path = dir.filePath("Veltrona/Veltrona.ini");
    ArtworkOptions o;
    o.negative = true;
    const QString problem = WriteArtworkSettings(path, o);
    EXPECT_TRUE(problem.contains("could not be written")) << problem.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    // A folder without write permission (not testable as root, who may write anyway).
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Trying to create a file tells whether the permissions bind this user, which is surer than
    // asking who the user is.
    if (QFile(locked + "/probe").open(QIODevice::WriteOnly)) {
        QFile::remove(locked + "/probe");
    } else {
        EXPECT_FALSE(WriteArtworkSettings(locked + "/Veltrona.ini", o).isEmpty());
        EXPECT_EQ(ReadArtworkSettings(locked + "/Veltrona.ini").options, ArtworkOptions{});
    }
    // Write permission is given back before the temporary directory is removed at the end of the
    // test.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's own settings file may be: only a small regular file is read; a FIFO, a
// device, a folder, a socket or a huge file is set aside as veltrona.ini.bad; a symbolic link
// is left alone and nothing is read or written through it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "core/platform/FifoWatchdog.h"
#include "core/support/TempFiles.h"
#include "platform/BinaryFile.h"
#include "settings/ProgramSettings.h"

namespace veltrona {
namespace {

using testing::FifoWatchdog;
using testing::fileBytes;
using testing::putFile;

unsigned lstatMode(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return static_cast<unsigned>(info.st_mode);
}

/// Settings as a person would have saved them, by hand, not through the code under test.
const QByteArray kSavedSettings =
    "[export]\npadDrillMm=1.5\n\n[files]\nrecent=/boards/a.trx, /boards/b.trx\n\n"
    "[artwork]\nmirror=true\nnegative=false\nscaleXPercent=101.50\nscaleYPercent=99.00\n";

/// kSavedSettings followed by comment lines up to exactly `size` bytes.
QByteArray savedSettingsOfSize(qsizetype size) {
    QByteArray bytes = kSavedSettings;
    const QByteArray line = "; a comment line that only takes room in the settings file\n";
    while (bytes.size() + line.size() + 2 <= size) bytes += line;
    bytes += ';' + QByteArray(size - bytes.size() - 2, 'x') + '\n';
    return bytes;
}

/// The user's configuration folder of each case is a folder of its own.
class ProgramSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        folder = home.filePath("config/veltrona");
        path = folder + "/veltrona.ini";
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override {
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    /// Takes away the settings file and its set-aside name, whatever they are.
    void clearSettingsFile() {
        for (const QString& name : {path, path + ".bad"}) {
            if (S_ISDIR(lstatMode(name)))
                QDir(name).removeRecursively();
            else
                QFile::remove(name);
        }
    }

    QTemporaryDir home;
    QByteArray oldConfig;
    QString folder;
    QString path;
};

TEST_F(ProgramSettingsFileTest, ThePathFollowsTheConfigurationFolderWithoutTouchingTheFile) {
    EXPECT_EQ(ProgramSettings::filePath(), path);
    // Asking for the path does not open what is there, even a FIFO nobody writes to.
    ASSERT_TRUE(testing::makeFifo(path));
    {
        FifoWatchdog watchdog(path);
        EXPECT_EQ(ProgramSettings::filePath(), path);
        EXPECT_FALSE(watchdog.fired()) << "asking for the path opened the FIFO";
    }
    // Without XDG_CONFIG_HOME, or with an empty one, the folder is ~/.config.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProgramSettings::filePath(), home.path() + "/.config/veltrona/veltrona.ini");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(ProgramSettings::filePath(), home.path() + "/.config/veltrona/veltrona.ini");
    qputenv("HOME", oldHome);
}

TEST(ProgramSettingsFilePath, IsTheFileQSettingsKeepsForTheProgram) {
    // The run's own configuration folder, as the program finds it, with a normal file there.
    const QString path = ProgramSettings::filePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    putFile(path, kSavedSettings);
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "veltrona", "veltrona");
        EXPECT_EQ(settings.fileName(), path);
        EXPECT_EQ(settings.value("export/padDrillMm").toString(), "1.5");
    }
    EXPECT_EQ(ProgramSettings::padDrillMm(), 1.5);
    QFile::remove(path);
}

TEST_F(ProgramSettingsFileTest, ANormalFileRoundTripsEverySetting) {
    EXPECT_EQ(ProgramSettings::padDrillMm(), ProgramSettings::kDefaultPadDrillMm);
    EXPECT_TRUE(ProgramSettings::recentFiles().isEmpty());
    ASSERT_TRUE(QDir(folder).removeRecursively());  // the first write makes the folder

    ProgramSettings::setPadDrillMm(1.25);
    const QStringList recent{"/boards/one.trx", "/boards/two.trx", "/boards/three.trx"};
    ProgramSettings::setRecentFiles(recent);
    ArtworkOptions artwork;
    artwork.mirror = true;
    artwork.negative = true;
    artwork.scaleX = 102.25;
    artwork.scaleY = 97.5;
    EXPECT_EQ(ProgramSettings::setArtworkOptions(artwork), QString());

    EXPECT_EQ(ProgramSettings::padDrillMm(), 1.25);
    EXPECT_EQ(ProgramSettings::recentFiles(), recent);
    const ArtworkSettingsRead read = ProgramSettings::artworkOptions();
    EXPECT_EQ(read.options, artwork);
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    const QByteArray text = fileBytes(path);
    EXPECT_TRUE(text.contains("padDrillMm=1.25")) << text.toStdString();
    EXPECT_TRUE(text.contains("/boards/two.trx")) << text.toStdString();
    EXPECT_TRUE(text.contains("scaleXPercent=102.25")) << text.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"veltrona.ini"});
}

TEST_F(ProgramSettingsFileTest, AFileOfExactlyOneMebibyteIsStillRead) {
    putFile(path, savedSettingsOfSize(1024 * 1024));
    ASSERT_EQ(QFileInfo(path).size(), 1024 * 1024);
    EXPECT_EQ(ProgramSettings::padDrillMm(), 1.5);
    EXPECT_EQ(ProgramSettings::recentFiles(), (QStringList{"/boards/a.trx", "/boards/b.trx"}));
    const ArtworkSettingsRead read = ProgramSettings::artworkOptions();
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    EXPECT_TRUE(read.options.mirror);
    EXPECT_EQ(read.options.scaleX, 101.5);
    EXPECT_TRUE(QFileInfo::exists(path));
}

/// Something put at the settings file's name that is not a settings file.
struct Intruder {
    const char* what;  ///< as the message names it
    std::function<bool(const QString&)> make;
    std::function<bool(unsigned)> isKind;
};

const Intruder kIntruders[] = {
    {"is a FIFO, not a regular file", testing::makeFifo, [](unsigned m) { return S_ISFIFO(m); }},
    {"is a folder, not a regular file",
     [](const QString& p) {
         putFile(p + ".tmp", kSavedSettings);  // the folder's own entries are kept
         return QDir().mkpath(p) && QFile::rename(p + ".tmp", p + "/veltrona.ini");
     },
     [](unsigned m) { return S_ISDIR(m); }},
    {"is a socket, not a regular file",
     [](const QString& p) {
         const QByteArray name = QFile::encodeName(p);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
         std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound =
             fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         if (fd >= 0) ::close(fd);
         return bound;
     },
     [](unsigned m) { return S_ISSOCK(m); }},
    // Good settings, but one byte more than is read: they must not be used.
    {"is larger than 1 MiB",
     [](const QString& p) {
         putFile(p, savedSettingsOfSize(1024 * 1024 + 1));
         return QFileInfo(p).size() == 1024 * 1024 + 1;
     },
     [](unsigned m) { return S_ISREG(m); }},
};

TEST_F(ProgramSettingsFileTest, WhatIsNoSettingsFileIsReportedOnceAndSetAside) {
    for (const Intruder& intruder : kIntruders) {
        SCOPED_TRACE(intruder.what);
        putFile(path + ".bad", "an older set-aside file, replaced");
        ASSERT_TRUE(intruder.make(path));
        FifoWatchdog watchdog(path);
        // Reading one setting gives its default and moves nothing.
        EXPECT_EQ(ProgramSettings::padDrillMm(), ProgramSettings::kDefaultPadDrillMm);
        EXPECT_TRUE(ProgramSettings::recentFiles().isEmpty());
        EXPECT_TRUE(intruder.isKind(lstatMode(path)));
        // The start-up read reports it and sets it aside, replacing the older .bad.
        const ArtworkSettingsRead read = ProgramSettings::artworkOptions();
        EXPECT_EQ(read.options, ArtworkOptions{});
        EXPECT_EQ(read.problem, "The settings file " + path + " " + intruder.what +
                                    "; it was set aside as " + path +
                                    ".bad and the settings are at their defaults.");
        EXPECT_EQ(lstatMode(path), 0u);
        EXPECT_TRUE(intruder.isKind(lstatMode(path + ".bad")));
        // Once: the name is free now.
        EXPECT_TRUE(ProgramSettings::artworkOptions().problem.isEmpty());
        // The next write makes a fresh file; the set-aside one stays as it is.
        ProgramSettings::setPadDrillMm(1.75);
        EXPECT_EQ(ProgramSettings::padDrillMm(), 1.75);
        EXPECT_TRUE(S_ISREG(lstatMode(path)));
        EXPECT_TRUE(intruder.isKind(lstatMode(path + ".bad")));
        EXPECT_FALSE(watchdog.fired()) << "a FIFO was opened";
        clearSettingsFile();
    }
}

TEST_F(ProgramSettingsFileTest, AWriteSetsAsideWhatIsInTheWay) {
    for (const Intruder& intruder : kIntruders) {
        SCOPED_TRACE(intruder.what);
        ASSERT_TRUE(intruder.make(path));
        {
            FifoWatchdog watchdog(path);
            ProgramSettings::setRecentFiles({"/boards/new.trx"});
            EXPECT_FALSE(watchdog.fired());
        }
        EXPECT_TRUE(intruder.isKind(lstatMode(path + ".bad")));
        EXPECT_EQ(ProgramSettings::recentFiles(), QStringList{"/boards/new.trx"});
        clearSettingsFile();
        ASSERT_TRUE(intruder.make(path));
        ArtworkOptions negative;
        negative.negative = true;
        {
            FifoWatchdog watchdog(path);
            EXPECT_EQ(ProgramSettings::setArtworkOptions(negative),
                      "The settings file " + path + " " + intruder.what + "; it was set aside as " +
                          path + ".bad and the settings are at their defaults.");
            EXPECT_FALSE(watchdog.fired());
        }
        EXPECT_EQ(ProgramSettings::artworkOptions().options, negative);
        clearSettingsFile();
    }
}

TEST_F(ProgramSettingsFileTest, WhatCannotBeSetAsideIsReportedAndNothingIsSaved) {
    // An older veltrona.ini.bad that is a folder with entries is never removed to make room.
    ASSERT_TRUE(QDir().mkpath(path + ".bad"));
    putFile(path + ".bad/kept", "kept");
    ASSERT_TRUE(testing::makeFifo(path));
    FifoWatchdog watchdog(path);
    const ArtworkSettingsRead read = ProgramSettings::artworkOptions();
    EXPECT_EQ(read.options, ArtworkOptions{});
    EXPECT_EQ(read.problem,
              "The settings file " + path +
                  " is a FIFO, not a regular file, and it could not be set aside (" +
                  QString::fromStdString(IoErrorMessage(ENOTEMPTY)) +
                  "); the settings are at their defaults and are not saved.");
    ProgramSettings::setPadDrillMm(1.75);
    EXPECT_EQ(ProgramSettings::setArtworkOptions(ArtworkOptions{}), read.problem);
    EXPECT_TRUE(S_ISFIFO(lstatMode(path)));
    EXPECT_EQ(fileBytes(path + ".bad/kept"), "kept");
    EXPECT_EQ(ProgramSettings::padDrillMm(), ProgramSettings::kDefaultPadDrillMm);
    EXPECT_FALSE(watchdog.fired()) << "a FIFO was opened";
}

TEST_F(ProgramSettingsFileTest, ASparseFileOfEightGigabytesIsSetAsideWithoutBeingRead) {
    testing::putSparseFile(path, qint64{8} << 30);  // no disk used
    rusage before{};
    ASSERT_EQ(::getrusage(RUSAGE_SELF, &before), 0);
    EXPECT_EQ(ProgramSettings::padDrillMm(), ProgramSettings::kDefaultPadDrillMm);
    EXPECT_TRUE(ProgramSettings::recentFiles().isEmpty());
    const ArtworkSettingsRead read = ProgramSettings::artworkOptions();
    rusage after{};
    ASSERT_EQ(::getrusage(RUSAGE_SELF, &after), 0);
    // The peak memory of the process (in KiB) grew by far less than the file holds.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024);
    EXPECT_EQ(read.problem, "The settings file " + path +
                                " is larger than 1 MiB; it was set aside as " + path +
                                ".bad and the settings are at their defaults.");
    EXPECT_EQ(QFileInfo(path + ".bad").size(), int64_t{8} << 30);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ProgramSettingsFileTest, ASymbolicLinkIsNeitherReadNorWrittenThrough) {
    const QString other = folder + "/other.ini";
    putFile(other, kSavedSettings);
    ASSERT_EQ(::symlink("other.ini", QFile::encodeName(path).constData()), 0);
    const QStringList entriesBefore = testing::entries(folder);

    EXPECT_EQ(ProgramSettings::padDrillMm(), ProgramSettings::kDefaultPadDrillMm);
    EXPECT_TRUE(ProgramSettings::recentFiles().isEmpty());
    const QString message = "The settings file " + path +
                            " is a symbolic link; it is neither read nor written through, so "
                            "the settings are at their defaults and are not saved.";
    const ArtworkSettingsRead read = ProgramSettings::artworkOptions();
    EXPECT_EQ(read.options, ArtworkOptions{});
    EXPECT_EQ(read.problem, message);

    ProgramSettings::setPadDrillMm(2.5);
    ProgramSettings::setRecentFiles({"/boards/elsewhere.trx"});
    ArtworkOptions mirrored;
    mirrored.mirror = true;
    EXPECT_EQ(ProgramSettings::setArtworkOptions(mirrored), message);

    // The target is byte for byte what it was, the link is still the link, nothing was added.
    EXPECT_EQ(fileBytes(other), kSavedSettings);
    EXPECT_TRUE(S_ISLNK(lstatMode(path)));
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), other);
    EXPECT_EQ(testing::entries(folder), entriesBefore);
    // Reported every time it is read at start-up, as long as it is there.
    EXPECT_EQ(ProgramSettings::artworkOptions().problem, message);
}

TEST_F(ProgramSettingsFileTest, ALinkToNothingCreatesNoFile) {
    ASSERT_EQ(::symlink("missing.ini", QFile::encodeName(path).constData()), 0);
    ProgramSettings::setPadDrillMm(2.5);
    ProgramSettings::setRecentFiles({"/boards/elsewhere.trx"});
    EXPECT_FALSE(QFileInfo::exists(folder + "/missing.ini"));
    EXPECT_TRUE(S_ISLNK(lstatMode(path)));
    EXPECT_TRUE(ProgramSettings::artworkOptions().problem.contains("is a symbolic link"));
}

}  // namespace
}  // namespace veltrona

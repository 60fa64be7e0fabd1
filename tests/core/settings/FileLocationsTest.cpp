// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "settings/FileLocations.h"

namespace veltrona {
namespace {

// Checks which folder supplies the library and the configuration, where the configuration is
// saved, and how the list of folders is built. The search tests work on a temporary tree: `put`
// drops a file into the folder a `Place` stands for, and the path found is compared with the one
// `folderOf` gives. Table-driven tests call `fresh` before each case, so files of one case cannot
// decide the next. The last two tests use no fixture and look at the folders derived from an
// executable's path and from the environment.
enum class Place { None, Working, UserData, UserConfig, FirstInstalled, SecondInstalled };

/// Four folders standing for the working folder, the user's two folders and two installed
/// data folders, in a fresh temporary folder.
class SearchFoldersFixture : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }

    /// A new root with the five folders, empty.
    void fresh() {
        // Assigning the new root deletes the previous one with its files, so the paths in
        // `folders` are all set again below.
        root = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(root->isValid());
        folders.working = make("work");
        folders.userData = make("home/.local/share/veltrona");
        folders.userConfig = make("home/.config/veltrona");
        // `make` cleans the first path to usr/share/veltrona before creating it. The cleaning
        // works on the text alone, so usr/bin need not exist.
        folders.installed = {make("usr/bin/../share/veltrona"), make("usr/local/share/veltrona")};
    }

    QString make(const QString& relative) {
        const QString path = QDir::cleanPath(root->filePath(relative));
        // A fatal assertion is not possible here, because it returns without a value and this
        // method returns a path.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QString folderOf(Place place) const {
        switch (place) {
            case Place::None: return {};
            case Place::Working: return folders.working;
            case Place::UserData: return folders.userData;
            case Place::UserConfig: return folders.userConfig;
            case Place::FirstInstalled: return folders.installed.at(0);
            case Place::SecondInstalled: return folders.installed.at(1);
        }
        // Reached by none of the enumerators; it gives the function a result on every path.
        return {};
    }

    // Do not pass `Place::None`: its folder is the empty string, which `QDir` takes as the current
    // folder of the process. The content does not matter, as the tests look only at whether the
    // file is there.
    void put(Place place, const QString& name) {
        QFile file(QDir(folderOf(place)).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    std::unique_ptr<QTemporaryDir> root;
    SearchFolders folders;
};

TEST_F(SearchFoldersFixture, TheLibraryIsTakenFromTheFirstFolderThatHasOne) {
    struct Case {
        std::vector<Place> present;
        Place found;  ///< None: the working folder's path, which does not exist
    };
    const Case cases[] = {
        {{Place::Working, Place::UserData, Place::FirstInstalled, Place::SecondInstalled}, Place::Working},
        {{Place::UserData, Place::FirstInstalled, Place::SecondInstalled}, Place::UserData},
        {{Place::FirstInstalled, Place::SecondInstalled}, Place::FirstInstalled},
        {{Place::SecondInstalled}, Place::SecondInstalled},
        {{Place::Working, Place::SecondInstalled}, Place::Working},
        // A configuration folder is not searched for the library.
        {{Place::UserConfig}, Place::None},
        {{}, Place::None},
    };
    for (const Case& c : cases) {
        fresh();
        for (Place p : c.present) put(p, "board.lib");
        // With no library anywhere, `FindLibrary` still returns a path, the one in the working
        // folder. `None` keeps that outcome apart from a library really found there.
        const Place expectedFolder = c.found == Place::None ? Place::Working : c.found;
        EXPECT_EQ(FindLibrary(folders), QDir(folderOf(expectedFolder)).filePath("board.lib"))
            << "case with " << c.present.size() << " libraries, expecting folder " << int(c.found);
    }
}

TEST_F(SearchFoldersFixture, TheConfigurationIsTakenFromTheWorkingTheUserThenTheInstalledFolder) {
    struct Case {
        std::vector<Place> present;
        Place found;
        bool exists;
    };
    // Unlike the library table, the user's configuration folder counts here and the data folder
    // does not.
    const Case cases[] = {
        {{Place::Working, Place::UserConfig}, Place::Working, true},
        {{Place::UserConfig, Place::FirstInstalled}, Place::UserConfig, true},
        {{Place::FirstInstalled, Place::SecondInstalled}, Place::FirstInstalled, true},
        {{Place::SecondInstalled}, Place::SecondInstalled, true},
        // The user's data folder holds no configuration.
        {{Place::UserData}, Place::Working, false},
        {{}, Place::Working, false},
    };
    for (const Case& c : cases) {
        fresh();
        for (Place p : c.present) put(p, "board.cfg");
        // The path alone cannot tell a configuration in the working folder from none at all, since
        // both give the same one; `ConfigurationExists` makes the difference.
        EXPECT_EQ(FindConfiguration(folders), QDir(folderOf(c.found)).filePath("board.cfg"));
        EXPECT_EQ(ConfigurationExists(folders), c.exists);
    }
}

TEST_F(SearchFoldersFixture, AFolderNamedLikeTheFileIsPassedOver) {
    // The working folder is searched first, so if a folder counted as a match, both searches would
    // stop here instead of going on to the files below.
    ASSERT_TRUE(QDir(folders.working).mkdir("board.lib"));
    ASSERT_TRUE(QDir(folders.working).mkdir("board.cfg"));
    put(Place::FirstInstalled, "board.lib");
    put(Place::UserConfig, "board.cfg");
    EXPECT_EQ(FindLibrary(folders), QDir(folders.installed.at(0)).filePath("board.lib"));
    EXPECT_EQ(FindConfiguration(folders), QDir(folders.userConfig).filePath("board.cfg"));
}

TEST_F(SearchFoldersFixture, EmptyFoldersAreSkipped) {
    folders.userData.clear();
    folders.userConfig.clear();
    put(Place::SecondInstalled, "board.lib");
    // Comes after `put`, because the empty entry moves the second installed folder from index 1 to
    // index 2, while `folderOf` still looks at index 1.
    folders.installed.prepend(QString());
    EXPECT_EQ(FindLibrary(folders), QDir(folders.installed.at(2)).filePath("board.lib"));
    EXPECT_EQ(FindConfiguration(folders), QDir(folders.working).filePath("board.cfg"));
    // Without a user folder the configuration is saved in the working folder.
    EXPECT_EQ(ConfigurationSaveTarget(folders, {}), QDir(folders.working).filePath("board.cfg"));
}

TEST_F(SearchFoldersFixture, SavingGoesWhereTheConfigurationWasReadElseToTheUserFolder) {
    const QString read = QDir(folders.working).filePath("board.cfg");
    // The second argument is the path the configuration was read from; an empty one means that
    // none was read.
    EXPECT_EQ(ConfigurationSaveTarget(folders, read), read);
    const QString user = QDir(folders.userConfig).filePath("board.cfg");
    EXPECT_EQ(ConfigurationSaveTarget(folders, user), user);
    EXPECT_EQ(ConfigurationSaveTarget(folders, {}), user);
    // The installed configuration is never written: the user's own takes its place.
    for (const QString& installed : folders.installed) {
        EXPECT_EQ(ConfigurationSaveTarget(folders, QDir(installed).filePath("board.cfg")), user);
    }

    // The user's folder is made, with its parents, before the first save.
    folders.userConfig = root->filePath("fresh/.config/veltrona");
    // Only works out the path. Nothing has created this folder, so the next call has to make it
    // and its missing parents.
    const QString target = ConfigurationSaveTarget(folders, {});
    EXPECT_TRUE(EnsureParentFolder(target));
    EXPECT_TRUE(QFileInfo(folders.userConfig).isDir());
    EXPECT_TRUE(EnsureParentFolder(target)) << "an existing folder is fine";
    // A file standing where the folder belongs cannot be replaced by it.
    put(Place::Working, "blocker");
    // "blocker" is a plain file, so no folder of that name can be made and the call reports
    // failure.
    EXPECT_FALSE(EnsureParentFolder(QDir(folders.working).filePath("blocker/board.cfg")));
}

TEST(InstalledDataFolders, NextToTheExecutableFirstThenThePrefix) {
    const QStringList found = InstalledDataFolders("/opt/veltrona-1/bin");
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0), "/opt/veltrona-1/share/veltrona");
    // The second folder does not follow from the path given above, so only its ending and that it
    // is absolute are checked.
    EXPECT_TRUE(found.at(1).endsWith("/share/veltrona")) << found.at(1).toStdString();
    EXPECT_TRUE(QDir::isAbsolutePath(found.at(1)));

    // An executable in the prefix's own bin/ gives the prefix's folder once.
    const QStringList same = InstalledDataFolders(QDir::cleanPath(found.at(1) + "/../../bin"));
    // If the second entry were /usr/local/share/veltrona, the path passed in would clean to
    // /usr/local/bin. The folder next to that executable is then the prefix's own, and the two
    // equal entries become one.
    EXPECT_EQ(same, QStringList{found.at(1)});
}

TEST(SearchFoldersOfThisProgram, FollowTheWorkingFolderAndTheUsersXdgFolders) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // `qgetenv` gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The restore at the end relies on that difference.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString oldWorking = QDir::currentPath();
    // The variables and the working folder belong to the whole process, so they are changed before
    // `forThisProgram` looks at them and put back for the tests that follow.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    ASSERT_TRUE(QDir::setCurrent(home.path()));

    const SearchFolders folders = SearchFolders::forThisProgram();
    // Compared in canonical form, since the temporary folder may be reached through a symbolic
    // link that the reported working folder has resolved.
    EXPECT_EQ(QDir(folders.working).canonicalPath(), QDir(home.path()).canonicalPath());
    EXPECT_EQ(folders.userData, home.filePath("data/veltrona"));
    EXPECT_EQ(folders.userConfig, home.filePath("config/veltrona"));
    EXPECT_EQ(folders.installed, InstalledDataFolders(QCoreApplication::applicationDirPath()));

    // Leaves the temporary folder before `home` goes out of scope and deletes it; otherwise later
    // tests would run in a folder that no longer exists.
    QDir::setCurrent(oldWorking);
    oldData.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldData);
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
}  // namespace veltrona

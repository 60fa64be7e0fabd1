// SPDX-License-Identifier: GPL-3.0-or-later
// Every input of the fuzz corpus (fuzz/corpus/<target>/) through the real readers in the
// normal test build: each file loads or is refused with an input/output error, a refused
// board file changes nothing, and nothing lands outside a table. A crash input the fuzzers
// find is added to the corpus folder of its target and so becomes a case here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "components/ComponentLibrary.h"
#include "fuzz/BoardEquality.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"
#include "app/EditorState.h"

namespace veltrona {
namespace {

/// The corpus files of one target, found from this source file's place in the tree.
QStringList corpusFiles(const char* target) {
    const QDir here = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
    const QDir folder(here.absoluteFilePath(QStringLiteral("../../../fuzz/corpus/") + target));
    QStringList files;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        files.append(folder.absoluteFilePath(name));
    }
    return files;
}

TEST(CorpusReplayTest, BoardFilesLoadWithinTheTablesOrChangeNothing) {
    const QStringList files = corpusFiles("board_file");
    ASSERT_GE(files.size(), 10);
    auto prototype = std::make_unique<BoardModel>();
    fuzz::fillRecognisably(*prototype);
    auto board = std::make_unique<BoardModel>();
    int refused = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        *board = *prototype;
        try {
            LoadBoardFile(*board, file);
        } catch (const IoError&) {
            ++refused;
            EXPECT_TRUE(fuzz::sameBoard(*board, *prototype));
            continue;
        }
        EXPECT_TRUE(fuzz::countsWithinCapacity(*board));
        EXPECT_TRUE(fuzz::sameEntriesAboveCounts(*prototype, *board));
        EXPECT_LE(BoardFileLength(*board), QFileInfo(file).size());
    }
    EXPECT_GE(refused, 4) << "the corpus holds broken files";
}

TEST(CorpusReplayTest, LibrariesIndexWithinTheirLimitsAndEveryShapeLoads) {
    const QStringList files = corpusFiles("component_library");
    ASSERT_GE(files.size(), 10);
    auto library = std::make_unique<ComponentLibrary>();
    auto shape = std::make_unique<CompShape>();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        *library = ComponentLibrary{};
        try {
            ReadComponentLibrary(*library, file);
        } catch (const IoError&) {
        }
        ASSERT_GE(library->componentCount, 0);
        ASSERT_LE(library->componentCount, kLibraryMaxNames);
        for (int i = 1; i <= library->componentCount + 1 && i <= kLibraryMaxNames; ++i) {
            LoadComponentShape(*library, *shape,
                               library->names[static_cast<std::size_t>(i)].view());
            for (const int count : {int(shape->pads.count), int(shape->lines.count),
                                    int(shape->rectangles.count), int(shape->ellipses.count),
                                    int(shape->arcs.count), int(shape->fillPoints.count)}) {
                EXPECT_LE(count, kShapeMaxRecords);
            }
        }
        LoadComponentShape(*library, *shape, "NOT THERE");
        EXPECT_EQ(shape->pads.count + shape->lines.count + shape->rectangles.count +
                      shape->ellipses.count + shape->arcs.count + shape->fillPoints.count,
                  0);
    }
}

TEST(CorpusReplayTest, ConfigurationsReadOrStopWithReadBeyondEnd) {
    const QStringList files = corpusFiles("configuration");
    ASSERT_GE(files.size(), 5);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EditorState state;
        try {
            ReadConfiguration(file, {state.settings.colors, state.settings.display, state.settings.print});
            EXPECT_GE(QFileInfo(file).size(), kConfigFileSize);
        } catch (const IoError& error) {
            EXPECT_EQ(error.message(), "Read beyond end of file");
            EXPECT_LT(QFileInfo(file).size(), kConfigFileSize);
        }
    }
}

}  // namespace
}  // namespace veltrona

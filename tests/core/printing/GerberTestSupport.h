// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixtures of the Gerber export tests: the shipped component library and a board holding
// every kind of object, built in the test.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "components/ComponentLibrary.h"
#include "tools/LibrarySource.h"
#include "core/printing/PrintingTestSupport.h"

namespace veltrona::testing {

inline QString repositoryFile(const QString& relative) {
    return QDir(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../.."))
        .absoluteFilePath(relative);
}

/// The shipped library, built from its text source into `folder`/board.lib.
inline void writeShippedLibrary(const QString& folder) {
    QFile source(repositoryFile(QStringLiteral("components/library/board.lib.txt")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();
    LibrarySource parsed;
    ASSERT_TRUE(ParseLibraryText(std::string_view(text.constData(), size_t(text.size())), parsed).empty());
    const std::vector<uint8_t> bytes = EncodeLibrary(parsed);
    QFile file(folder + QStringLiteral("/board.lib"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
              qint64(bytes.size()));
}

/// A board of every kind on a 250 x 180 outline: a closed loop of tracks with a fill inside it
/// (around a pad and a via of its own), board pads (one too small for the 0.8 mm drill), a
/// via, a text with counters, and from the shipped library a DIP 8, a DIP 8 flipped in x, a
/// RES 400 with swapped axes, a DO-35 (with a fill point) flipped in y and an LED 3MM (arcs)
/// swapped and flipped.
inline void fillEveryKindBoard(BoardModel& b) {
    b.boardRect = BoardRect{1, 1, 250, 180};
    addTrack(b, 20, 20, 90, 20, 3);
    addTrack(b, 90, 20, 90, 90, 3);
    addTrack(b, 90, 90, 20, 90, 3);
    addTrack(b, 20, 90, 20, 20, 3);
    addTrack(b, 40, 40, 70, 65, 2);
    addBoardPad(b, 40, 40, 5);
    addVia(b, 70, 65, 7, 3);
    addFill(b, 30, 75);
    addBoardPad(b, 120, 30, 5);
    addBoardPad(b, 140, 30, 2);
    addVia(b, 160, 30, 8, 4);
    addTrack(b, 120, 30, 160, 30, 2);
    addText(b, 110, 50, "Veltrona 8", 10);
    addComponent(b, 30, 120, "DIP 8");
    addComponent(b, 110, 120, "DIP 8", {-1, 1, false});
    addComponent(b, 150, 100, "RES 400", {1, 1, true});
    addComponent(b, 180, 60, "DO-35", {1, -1, false});
    addComponent(b, 210, 140, "LED 3MM", {-1, 1, true});
}

}  // namespace veltrona::testing

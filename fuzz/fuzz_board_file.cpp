// Fuzz target: LoadBoardFile on any bytes. A load either succeeds or throws IoError; it never
// writes outside a table, never leaves a count outside its table, and a failed load changes
// nothing. A board that loaded saves to a file of exactly BoardFileLength bytes, and loading
// and saving that file again gives the same bytes.
#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BoardEquality.h"
#include "FuzzInput.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"

using namespace veltrona;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    fuzz::require(file.open(QIODevice::ReadOnly), "the saved file can be read back");
    return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const auto prototype = [] {
        auto board = std::make_unique<BoardModel>();
        fuzz::fillRecognisably(*board);
        return board;
    }();
    static auto board = std::make_unique<BoardModel>();
    static auto reloaded = std::make_unique<BoardModel>();
    *board = *prototype;

    const QString input = fuzz::writeInput("input.trx", data, size);
    try {
        LoadBoardFile(*board, input);
    } catch (const IoError&) {
        fuzz::require(fuzz::sameBoard(*board, *prototype), "a failed load changes nothing");
        return 0;
    }
    fuzz::require(fuzz::countsWithinCapacity(*board), "counts within their tables");
    fuzz::require(fuzz::sameEntriesAboveCounts(*prototype, *board),
                  "entries above the counts keep what they held");
    for (int k = 0; k < kObjectKindCount; ++k) {
        for (int i = 1; i <= MaxSelFlags; ++i) {
            fuzz::require(!board->isSelected(static_cast<ObjectKind>(k), i),
                          "a load clears the selection");
        }
    }

    const QString first = fuzz::scratchFolder() + "/first.trx";
    const QString second = fuzz::scratchFolder() + "/second.trx";
    SaveBoardFile(*board, first);
    const QByteArray firstBytes = fileBytes(first);
    fuzz::require(firstBytes.size() == BoardFileLength(*board), "saved length from the counts");
    fuzz::require(static_cast<std::size_t>(firstBytes.size()) <= size,
                  "a board is never longer saved than the file it came from");
    *reloaded = *prototype;
    LoadBoardFile(*reloaded, first);
    fuzz::require(fuzz::sameBoard(*reloaded, *board), "a saved board loads back the same");
    SaveBoardFile(*reloaded, second);
    fuzz::require(fileBytes(second) == firstBytes, "save, load, save gives the same bytes");
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: LoadBoardFile on any bytes. A load either succeeds or throws IoError; it never
// writes outside a table, never leaves a count outside its table, and a failed load changes
// nothing. A load succeeds exactly when the second decoder (LayoutDecoders.h) finds the file
// valid, and then every count and every field of every record equals what that decoder read.
// A board that loaded saves to a file of exactly BoardFileLength bytes, whose bytes the second
// decoder reads back to the same fields, and loading and saving that file again gives the
// same bytes.
#include <QByteArray>
#include <QFile>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BoardEquality.h"
#include "FuzzInput.h"
#include "LayoutDecoders.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"

using namespace veltrona;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    fuzz::require(file.open(QIODevice::ReadOnly), "the saved file can be read back");
    return file.readAll();
}

/// Whether the board's counts and records 1 .. count are those the second decoder read.
bool matchesLayout(const BoardModel& b, const fuzz::layout::Board& d) {
    if (!(b.boardRect.x1 == d.rect[0] && b.boardRect.y1 == d.rect[1] &&
          b.boardRect.x2 == d.rect[2] && b.boardRect.y2 == d.rect[3])) {
        return false;
    }
    if (b.textCount != int(d.texts.size()) || b.compCount != int(d.comps.size()) ||
        b.trackCount != int(d.tracks.size()) || b.padCount != int(d.pads.size()) ||
        b.viaCount != int(d.vias.size()) || b.fillCount != int(d.fills.size())) {
        return false;
    }
    for (int i = 1; i <= b.textCount; ++i) {
        const BoardText& r = b.texts[i];
        const auto& e = d.texts[static_cast<std::size_t>(i - 1)];
        if (r.x != e.x || r.y != e.y || r.text.view() != e.text || r.fontName.view() != e.font ||
            r.fontSize != e.size || r.fontStyle != e.style) {
            return false;
        }
    }
    for (int i = 1; i <= b.compCount; ++i) {
        const BoardComponent& r = b.comps[i];
        const auto& e = d.comps[static_cast<std::size_t>(i - 1)];
        if (r.x != e.x || r.y != e.y || r.name.view() != e.name || r.xFactor != e.fx ||
            r.yFactor != e.fy || r.swapAxes != e.swap) {
            return false;
        }
    }
    for (int i = 1; i <= b.trackCount; ++i) {
        const TrackSegment& r = b.tracks[i];
        const auto& e = d.tracks[static_cast<std::size_t>(i - 1)];
        if (r.x1 != e.x1 || r.y1 != e.y1 || r.x2 != e.x2 || r.y2 != e.y2 || r.width != e.width) {
            return false;
        }
    }
    for (int i = 1; i <= b.padCount; ++i) {
        const BoardPad& r = b.pads[i];
        const auto& e = d.pads[static_cast<std::size_t>(i - 1)];
        if (r.x != e.x || r.y != e.y || r.radius != e.size) return false;
    }
    for (int i = 1; i <= b.viaCount; ++i) {
        const BoardVia& r = b.vias[i];
        const auto& e = d.vias[static_cast<std::size_t>(i - 1)];
        if (r.x != e.x || r.y != e.y || r.radius != e.size || r.holeRadius != e.hole) return false;
    }
    for (int i = 1; i <= b.fillCount; ++i) {
        const FillSeed& r = b.fills[i];
        const auto& e = d.fills[static_cast<std::size_t>(i - 1)];
        if (r.x != e.x || r.y != e.y) return false;
    }
    return true;
}

constexpr std::array<int, 6> kCapacities = {kMaxTexts, kMaxComps, kMaxTracks,
                                            kMaxPads,  kMaxVias,  kMaxFills};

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
        fuzz::require(!fuzz::layout::decodeBoard(data, size, kCapacities).valid,
                      "a file the second decoder reads whole loads");
        return 0;
    }
    const fuzz::layout::Board decoded = fuzz::layout::decodeBoard(data, size, kCapacities);
    fuzz::require(decoded.valid, "a file that loads is valid to the second decoder");
    fuzz::require(matchesLayout(*board, decoded),
                  "every count and field is what the second decoder read");
    fuzz::require(fuzz::countsWithinCapacity(*board), "counts within their tables");
    fuzz::require(fuzz::sameEntriesAboveCounts(*prototype, *board),
                  "entries above the counts keep what they held");
    for (int k = 0; k < kObjectKindCount; ++k) {
        for (int i = 1; i <= kMaxSelectionFlags; ++i) {
            fuzz::require(!board->isSelected(static_cast<ObjectKind>(k), i),
                          "a load clears the selection");
        }
    }

    const QString first = fuzz::scratchFolder() + "/first.trx";
    const QString second = fuzz::scratchFolder() + "/second.trx";
    SaveBoardFile(*board, first);
    const QByteArray firstBytes = fileBytes(first);
    fuzz::require(firstBytes.size() == BoardFileLength(*board), "saved length from the counts");
    {
        // The writer puts every field where the layout says: the saved bytes decode to the
        // same fields (texts and names longer than their room cannot occur after a load).
        const auto* saved = reinterpret_cast<const uint8_t*>(firstBytes.constData());
        const fuzz::layout::Board again = fuzz::layout::decodeBoard(
            saved, static_cast<std::size_t>(firstBytes.size()), kCapacities);
        fuzz::require(again.valid && matchesLayout(*board, again),
                      "the saved bytes decode to the loaded fields");
    }
    fuzz::require(static_cast<std::size_t>(firstBytes.size()) <= size,
                  "a board is never longer saved than the file it came from");
    *reloaded = *prototype;
    LoadBoardFile(*reloaded, first);
    fuzz::require(fuzz::sameBoard(*reloaded, *board), "a saved board loads back the same");
    SaveBoardFile(*reloaded, second);
    fuzz::require(fileBytes(second) == firstBytes, "save, load, save gives the same bytes");
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BoardFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/BinaryFile.h"

namespace veltrona {

namespace {

/// String fields: a length byte and up to 14 characters (texts, font names) or 11 (names).
constexpr std::size_t kTextFieldSize = 15;
constexpr std::size_t kNameFieldSize = 12;
// The font style takes four bytes in the file, though only the first carries a value.
constexpr std::size_t kFontStyleFieldSize = 4;

// The order of the record tables in the file, components second. It differs from kWalkOrder, where
// they come last, so the two arrays can't stand in for each other.
constexpr std::array<ObjectKind, kObjectKindCount> kFileOrder = {
    ObjectKind::Text, ObjectKind::Component, ObjectKind::Track,
    ObjectKind::Pad,  ObjectKind::Via,       ObjectKind::Fill};

/// The message for the first count, in file order, outside 0 .. its table's capacity, or ""
/// when all fit.
std::string countProblem(const std::array<int16_t, kObjectKindCount>& counts) {
    // `counts` is indexed by the value of ObjectKind, while this loop only decides which problem
    // is reported first. Zero and a count equal to the capacity both pass.
    for (const ObjectKind kind : kFileOrder) {
        const int count = counts[static_cast<std::size_t>(kind)];
        const std::string what = KindPluralName(kind);
        if (count < 0) {
            return "it holds a negative number of " + what + " (" + std::to_string(count) + ")";
        }
        if (count > CapacityOf(kind)) {
            return "it holds " + std::to_string(count) + " " + what + ", a board holds at most " +
                   std::to_string(CapacityOf(kind));
        }
    }
    return {};
}

// Reads the whole fixed-size field whatever its length byte says, so the next field starts at the
// right byte. `fieldSize` must not exceed kTextFieldSize, the size of the buffer.
template <std::size_t N>
void readStringField(BinaryReader& reader, ShortString<N>& field, std::size_t fieldSize) {
    unsigned char bytes[kTextFieldSize] = {};
    reader.read(bytes, fieldSize);
    // The length byte comes from the file and can be too large: 200 in a 12-byte name field is cut
    // to 11, which keeps the view inside the bytes just read.
    const std::size_t length = std::min<std::size_t>(bytes[0], fieldSize - 1);
    field.assign(std::string_view(reinterpret_cast<const char*>(bytes + 1), length));
}

// Writes exactly `fieldSize` bytes: the length, the characters, then zeros. "DIP 8" in a 12-byte
// field becomes 5, its five characters and six zeros. Characters beyond `fieldSize` - 1 are
// dropped.
template <std::size_t N>
void writeStringField(BinaryWriter& writer, const ShortString<N>& field, std::size_t fieldSize) {
    // Zeroed first, so the unused tail of the field is the same in every save and holds no stray
    // memory.
    unsigned char bytes[kTextFieldSize] = {};
    const std::string_view chars = field.view();
    const std::size_t length = std::min(chars.size(), fieldSize - 1);
    bytes[0] = static_cast<unsigned char>(length);
    std::copy_n(chars.data(), length, bytes + 1);
    writer.write(bytes, fieldSize);
}

// The fields have no tags or separators, so the order and widths here must mirror writeText; a
// change to one needs the same change to the other.
void readText(BinaryReader& reader, BoardText& text) {
    reader.readInto(text.x);
    reader.readInto(text.y);
    readStringField(reader, text.text, kTextFieldSize);
    readStringField(reader, text.fontName, kTextFieldSize);
    reader.readInto(text.fontSize);
    unsigned char style[kFontStyleFieldSize] = {};
    reader.read(style, sizeof style);
    // The other three style bytes are read only to move past them. Their values are lost, and
    // writeText puts zeros there.
    text.fontStyle = style[0];
}

// One record is 39 bytes: two 16-bit coordinates, two 15-byte strings, the size byte and four
// style bytes.
void writeText(BinaryWriter& writer, const BoardText& text) {
    writer.writeI16(text.x);
    writer.writeI16(text.y);
    writeStringField(writer, text.text, kTextFieldSize);
    writeStringField(writer, text.fontName, kTextFieldSize);
    writer.writeU8(text.fontSize);
    const unsigned char style[kFontStyleFieldSize] = {text.fontStyle, 0, 0, 0};
    writer.write(style, sizeof style);
}

void readComp(BinaryReader& reader, BoardComponent& comp) {
    reader.readInto(comp.x);
    reader.readInto(comp.y);
    readStringField(reader, comp.name, kNameFieldSize);
    reader.readInto(comp.xFactor);
    reader.readInto(comp.yFactor);
    // Any nonzero byte counts as true, and writeComp stores true as 1, so a file holding 5 here is
    // saved with 1.
    comp.swapAxes = reader.readU8() != 0;
}

// One record is 21 bytes: 4 for the position, 12 for the name, 4 for the two factors and 1 for the
// axis swap.
void writeComp(BinaryWriter& writer, const BoardComponent& comp) {
    writer.writeI16(comp.x);
    writer.writeI16(comp.y);
    writeStringField(writer, comp.name, kNameFieldSize);
    writer.writeI16(comp.xFactor);
    writer.writeI16(comp.yFactor);
    writer.writeU8(comp.swapAxes ? 1 : 0);
}

void readTrack(BinaryReader& reader, TrackSegment& track) {
    reader.readInto(track.x1);
    reader.readInto(track.y1);
    reader.readInto(track.x2);
    reader.readInto(track.y2);
    reader.readInto(track.width);
}

// One record is 9 bytes: four 16-bit coordinates and the width byte.
void writeTrack(BinaryWriter& writer, const TrackSegment& track) {
    writer.writeI16(track.x1);
    writer.writeI16(track.y1);
    writer.writeI16(track.x2);
    writer.writeI16(track.y2);
    writer.writeU8(track.width);
}

void readPad(BinaryReader& reader, BoardPad& pad) {
    reader.readInto(pad.x);
    reader.readInto(pad.y);
    reader.readInto(pad.radius);
}

void writePad(BinaryWriter& writer, const BoardPad& pad) {
    writer.writeI16(pad.x);
    writer.writeI16(pad.y);
    writer.writeU8(pad.radius);
}

void readVia(BinaryReader& reader, BoardVia& via) {
    reader.readInto(via.x);
    reader.readInto(via.y);
    reader.readInto(via.radius);
    reader.readInto(via.holeRadius);
}

// One record is 6 bytes, with the radius before the hole radius; readVia relies on that order.
void writeVia(BinaryWriter& writer, const BoardVia& via) {
    writer.writeI16(via.x);
    writer.writeI16(via.y);
    writer.writeU8(via.radius);
    writer.writeU8(via.holeRadius);
}

void readFill(BinaryReader& reader, FillSeed& fill) {
    reader.readInto(fill.x);
    reader.readInto(fill.y);
}

void writeFill(BinaryWriter& writer, const FillSeed& fill) {
    writer.writeI16(fill.x);
    writer.writeI16(fill.y);
}

/// Copies entries 1 .. count of a table.
template <typename Rec, int Capacity>
void copyEntries(const Table<Rec, Capacity>& from, Table<Rec, Capacity>& to, int count) noexcept {
    // Entry 0 is not copied, as the tables count from 1. The caller must have checked `count`
    // against the capacity.
    for (int i = 1; i <= count; ++i) to[i] = from[i];
}

}  // namespace

// The int64_t factors make each product 64-bit before the sum. The counts are taken as they are,
// without the range check that saving makes.
int64_t BoardFileLength(const BoardModel& board) noexcept {
    return int64_t{kBoardHeaderSize} + int64_t{kTextRecordSize} * board.textCount +
           int64_t{kCompRecordSize} * board.compCount +
           int64_t{kTrackRecordSize} * board.trackCount + int64_t{kPadRecordSize} * board.padCount +
           int64_t{kViaRecordSize} * board.viaCount + int64_t{kFillRecordSize} * board.fillCount;
}

// Fills a scratch model first, so an exception while opening, checking or reading leaves `board`
// as it was.
void LoadBoardFile(BoardModel& board, const QString& path) {
    const auto scratch = std::make_unique<BoardModel>();
    BoardModel& loaded = *scratch;
    {
        BinaryReader reader(path);
        reader.readInto(loaded.boardRect.x1);
        reader.readInto(loaded.boardRect.y1);
        reader.readInto(loaded.boardRect.x2);
        reader.readInto(loaded.boardRect.y2);
        std::array<int16_t, kObjectKindCount> counts{};
        for (const ObjectKind kind : kFileOrder) {
            reader.readInto(counts[static_cast<std::size_t>(kind)]);
        }
        // Must come before the records are read: the counts are the loop bounds and table indexes
        // below, and a count above the capacity would run past its table.
        if (const std::string problem = countProblem(counts); !problem.empty()) {
            throw IoError("Invalid board file: " + problem);
        }
        for (const ObjectKind kind : kFileOrder) {
            loaded.count(kind) = counts[static_cast<std::size_t>(kind)];
        }
        for (int i = 1; i <= loaded.textCount; ++i) readText(reader, loaded.texts[i]);
        for (int i = 1; i <= loaded.compCount; ++i) readComp(reader, loaded.comps[i]);
        for (int i = 1; i <= loaded.trackCount; ++i) readTrack(reader, loaded.tracks[i]);
        for (int i = 1; i <= loaded.padCount; ++i) readPad(reader, loaded.pads[i]);
        for (int i = 1; i <= loaded.viaCount; ++i) readVia(reader, loaded.vias[i]);
        for (int i = 1; i <= loaded.fillCount; ++i) readFill(reader, loaded.fills[i]);
        reader.close();
    }

    // Read whole: only now does the board change. Entries above the new counts keep what
    // they held.
    board.boardRect = loaded.boardRect;
    // The counts change together with the entries below, and nothing between here and the end
    // reads the file, so a read error can't leave the two out of step.
    for (const ObjectKind kind : kFileOrder) board.count(kind) = loaded.count(kind);
    copyEntries(loaded.texts, board.texts, loaded.textCount);
    copyEntries(loaded.comps, board.comps, loaded.compCount);
    copyEntries(loaded.tracks, board.tracks, loaded.trackCount);
    copyEntries(loaded.pads, board.pads, loaded.padCount);
    copyEntries(loaded.vias, board.vias, loaded.viaCount);
    copyEntries(loaded.fills, board.fills, loaded.fillCount);
    // Selection marks are kept by kind and index, so marks from the previous board would otherwise
    // fall on unrelated loaded objects.
    ClearSelection(board);
}

// The counts are checked before the writer is created, so a board that breaks its limits is
// refused before `path` is handed to the writer. This is a logic_error, not the IoError that bad
// file contents give on loading.
void SaveBoardFile(const BoardModel& board, const QString& path) {
    std::array<int16_t, kObjectKindCount> counts{};
    for (const ObjectKind kind : kFileOrder) {
        counts[static_cast<std::size_t>(kind)] = board.count(kind);
    }
    if (const std::string problem = countProblem(counts); !problem.empty()) {
        throw std::logic_error("SaveBoardFile: the board breaks its invariant: " + problem);
    }

    BinaryWriter writer(path);
    WriteBoardRecords(board, writer);
    // Reached only when every record was written without an exception.
    writer.commit();
}

// Writes to a writer the caller owns and does not commit it; that stays with the caller, as in
// SaveBoardFile.
void WriteBoardRecords(const BoardModel& board, BinaryWriter& writer) {
    std::array<int16_t, kObjectKindCount> counts{};
    for (const ObjectKind kind : kFileOrder) {
        counts[static_cast<std::size_t>(kind)] = board.count(kind);
    }
    // Checked again here because callers can come directly, not only through SaveBoardFile. It
    // throws before the first byte is written.
    if (const std::string problem = countProblem(counts); !problem.empty()) {
        throw std::logic_error("WriteBoardRecords: the board breaks its invariant: " + problem);
    }
    writer.writeI16(board.boardRect.x1);
    writer.writeI16(board.boardRect.y1);
    writer.writeI16(board.boardRect.x2);
    writer.writeI16(board.boardRect.y2);
    for (const int16_t count : counts) writer.writeI16(count);
    // The tables follow in the order of kFileOrder, the order in which LoadBoardFile reads them,
    // with nothing between them; only the counts tell where one ends.
    for (int i = 1; i <= board.textCount; ++i) writeText(writer, board.texts[i]);
    for (int i = 1; i <= board.compCount; ++i) writeComp(writer, board.comps[i]);
    for (int i = 1; i <= board.trackCount; ++i) writeTrack(writer, board.tracks[i]);
    for (int i = 1; i <= board.padCount; ++i) writePad(writer, board.pads[i]);
    for (int i = 1; i <= board.viaCount; ++i) writeVia(writer, board.vias[i]);
    for (int i = 1; i <= board.fillCount; ++i) writeFill(writer, board.fills[i]);
}

}  // namespace veltrona

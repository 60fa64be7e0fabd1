// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ComponentLibrary.h"

#include <algorithm>
#include <string>

#include "model/Int16.h"
#include "platform/BinaryFile.h"

namespace veltrona {

namespace {

/// A shape is taken until its "f" or until more than this many records have been taken.
constexpr int kShapeRecordLimit = 300;

/// Takes the bytes of the file image one after the other, as a sequential read of the file
/// would: taking a byte past the end is "Read beyond end of file".
class ImageScanner final {
public:
    explicit ImageScanner(const ComponentLibrary& library) noexcept : library_(library) {}

    uint8_t take() {
        if (offset_ >= library_.fileSize) throw IoError(kReadBeyondEnd);
        return library_.fileImage[static_cast<std::size_t>(++offset_)];
    }
    /// File offset of the next byte to be taken.
    int32_t offset() const noexcept { return offset_; }
    bool atEnd() const noexcept { return offset_ >= library_.fileSize; }

private:
    const ComponentLibrary& library_;
    int32_t offset_ = 0;
};

void ScanIndex(ComponentLibrary& library, ImageScanner& scanner) {
    int records = 0;
    uint8_t byte = 0;
    do {
        byte = scanner.take();
        if (byte == kStartMarker) {
            std::array<char, kNameRecordSize - 1> record{};  // Behind the "e".
            for (char& c : record) c = static_cast<char>(scanner.take());
            ++records;
            if (records <= kLibraryMaxNames) {
                const std::size_t length =
                    std::min<std::size_t>(static_cast<uint8_t>(record[0]), kLibraryMaxNameLength);
                library.names[static_cast<std::size_t>(records)] =
                    std::string_view(record.data() + 1, length);
            }
        }
    } while (byte != kIndexEnd);
    library.componentCount = static_cast<int16_t>(std::min(records, kLibraryMaxNames));
}

void ScanData(ComponentLibrary& library, ImageScanner& scanner) {
    int markers = 0;
    do {
        if (scanner.take() == kStartMarker && markers < kLibraryMaxMarkers) {
            library.dataOffsets[static_cast<std::size_t>(++markers)] =
                static_cast<int16_t>(scanner.offset());
        }
    } while (!scanner.atEnd());
}

/// The byte at `pos`, or 0 when `pos` lies outside the file's bytes 1 .. fileSize; advances
/// `pos` by 1 (wrapping as a 16-bit value).
uint8_t ByteAt(const ComponentLibrary& library, int16_t& pos) noexcept {
    const int position = pos;
    pos = Wrap16(position + 1);
    if (position < 1 || position > library.fileSize) return 0;
    return library.fileImage[static_cast<std::size_t>(position)];
}

/// Two ByteAt as a signed little-endian value (low byte first).
int16_t WordAt(const ComponentLibrary& library, int16_t& pos) noexcept {
    const int low = ByteAt(library, pos);
    const int high = ByteAt(library, pos);
    return Wrap16(low + 256 * high);
}

/// Reads one record of a list: its fields one word each, the last one a byte when
/// `lastIsByte`; the record is stored only while the list has room.
template <int Fields>
void ReadRecord(const ComponentLibrary& library, int16_t& pos, CompShape::List<Fields>& list,
                bool lastIsByte = false) {
    const bool stored = list.count < kShapeMaxRecords;
    if (stored) ++list.count;
    for (int f = 0; f < Fields; ++f) {
        const int16_t value =
            (lastIsByte && f == Fields - 1) ? ByteAt(library, pos) : WordAt(library, pos);
        if (stored) list.at(f, list.count) = value;
    }
}

/// Empties the shape and fills it with the primitives of name entry `index`, reading from
/// `pos` on (which ends behind the last byte taken). An entry that is not an indexed
/// component, or that has no start marker, gives an empty shape and leaves `pos` alone.
void DecodeShape(const ComponentLibrary& library, int index, int16_t& pos, CompShape& shape) {
    shape.pads.count = 0;
    shape.lines.count = 0;
    shape.rectangles.count = 0;
    shape.ellipses.count = 0;
    shape.arcs.count = 0;
    shape.fillPoints.count = 0;

    if (index == 0 || index > library.componentCount) return;
    const int16_t offset = library.dataOffsets[static_cast<std::size_t>(index)];
    if (offset == 0) return;  // No start marker belongs to this name.

    pos = Wrap16(offset + 1);
    int records = 0;
    uint8_t kind = 0;
    do {
        kind = ByteAt(library, pos);
        switch (kind) {
            case kShapePad:
                ReadRecord(library, pos, shape.pads, /*lastIsByte=*/true);
                break;
            case kShapeLine:
                ReadRecord(library, pos, shape.lines);
                break;
            case kShapeRectangle:
                ReadRecord(library, pos, shape.rectangles);
                break;
            case kShapeEllipse:
                ReadRecord(library, pos, shape.ellipses);
                break;
            case kShapeArc:
                ReadRecord(library, pos, shape.arcs);
                break;
            case kShapeFillPoint:
                ReadRecord(library, pos, shape.fillPoints);
                break;
            default:
                break;  // The end marker, or a byte that is skipped.
        }
        ++records;
    } while (kind != kComponentEnd && records <= kShapeRecordLimit);
}

/// The empty shape that names without a component give.
const CompShape& EmptyShape() noexcept {
    static const CompShape empty;
    return empty;
}

}  // namespace

void ReadComponentLibrary(ComponentLibrary& library, const QString& path) {
    BinaryReader file(path);
    const int64_t size = file.size();
    if (size > kLibraryMaxBytes) {
        throw IoError("The component library is larger than " + std::to_string(kLibraryMaxBytes) +
                      " bytes");
    }
    library = ComponentLibrary{};
    file.read(&library.fileImage[1], static_cast<std::size_t>(size));
    file.close();
    library.fileSize = static_cast<int32_t>(size);

    ImageScanner scanner(library);
    ScanIndex(library, scanner);
    ScanData(library, scanner);

    library.shapes.resize(static_cast<std::size_t>(library.componentCount) + 1);
    for (int i = 1; i <= library.componentCount; ++i) {
        int16_t pos = 1;
        DecodeShape(library, i, pos, library.shapes[static_cast<std::size_t>(i)]);
    }
}

const CompShape& ComponentLibrary::shape(std::string_view name) const noexcept {
    const int index = FindComponentIndex(*this, name);
    if (index == 0 || static_cast<std::size_t>(index) >= shapes.size()) return EmptyShape();
    return shapes[static_cast<std::size_t>(index)];
}

int FindComponentIndex(const ComponentLibrary& library, std::string_view name) {
    for (int i = 1; i <= kLibraryMaxNames; ++i) {
        if (library.names[static_cast<std::size_t>(i)].view() == name) return i;
    }
    return 0;
}

int16_t FindComponentData(const ComponentLibrary& library, std::string_view name) {
    const int index = FindComponentIndex(library, name);
    return index == 0 ? int16_t{-1} : library.dataOffsets[static_cast<std::size_t>(index)];
}

void LoadComponentShape(ComponentLibrary& library, CompShape& shape, std::string_view name) {
    DecodeShape(library, FindComponentIndex(library, name), library.readPos, shape);
}

uint8_t NextByte(ComponentLibrary& library) { return ByteAt(library, library.readPos); }

int16_t NextWord(ComponentLibrary& library) { return WordAt(library, library.readPos); }

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/BoardModel.h"
#include "model/ShortString.h"

namespace veltrona {

inline constexpr int kLibraryMaxBytes = 12000;
inline constexpr int kLibraryMaxNames = 100;
inline constexpr int kLibraryMaxMarkers = 300;
inline constexpr int kShapeMaxRecords = 30;
inline constexpr int kLibraryMaxNameLength = 11;
/// A name record: the "e", the length byte and kLibraryMaxNameLength characters.
inline constexpr int kNameRecordSize = 2 + kLibraryMaxNameLength;

/// Record codes of board.lib.
enum ShapeKind : uint8_t {
    kShapePad = 1,
    kShapeRectangle = 2,
    kShapeLine = 3,
    kShapeEllipse = 4,
    kShapeArc = 5,
    kShapeFillPoint = 6,
    kIndexEnd = 100,      ///< "d"
    kStartMarker = 101,   ///< "e"
    kComponentEnd = 102,  ///< "f"
};

/// One component's primitives, as parallel arrays per list (entries 1 .. 30).
struct CompShape {
    template <int Fields>
    struct List {
        int16_t count = 0;  ///< Guaranteed to be 0 .. 30.
        std::array<std::array<int16_t, kShapeMaxRecords + 1>, Fields> field{};
        int16_t& at(int f, int i) noexcept {
            return field[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)];
        }
        int16_t at(int f, int i) const noexcept {
            return field[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)];
        }
        bool operator==(const List&) const = default;
    };
    List<3> pads;        ///< x, y, radius (0 .. 255)
    List<4> lines;       ///< x1, y1, x2, y2
    List<4> rectangles;  ///< x1, y1, x2, y2
    List<4> ellipses;    ///< x1, y1, x2, y2
    List<8> arcs;        ///< x1, y1, x2, y2 (box), x3, y3 (start), x4, y4 (end)
    List<2> fillPoints;  ///< x, y

    bool operator==(const CompShape&) const = default;
};

/// The library file's bytes, its index and every indexed component's shape, read once at
/// start-up. The shapes are decoded when the file is read, so looking one up reads nothing
/// and changes nothing.
struct ComponentLibrary {
    std::array<uint8_t, kLibraryMaxBytes + 1> fileImage{};  ///< File offset k at position k + 1.
    int32_t fileSize = 0;                                   ///< Guaranteed to be <= 12000.
    int16_t componentCount = 0;                             ///< Guaranteed to be <= 100.
    std::array<ShortString<12>, kLibraryMaxNames + 1> names{};  ///< 1 .. 100.
    std::array<int16_t, kLibraryMaxMarkers + 1> dataOffsets{};  ///< 1 .. 300.
    int16_t readPos = 1;  ///< 1-based position of the next byte NextByte takes.
    /// The decoded shape of name entry i at position i (1 .. componentCount); filled by
    /// ReadComponentLibrary.
    std::vector<CompShape> shapes;

    /// The shape of the first name entry equal to `name`, as LoadComponentShape gives it; an
    /// empty shape for a name that matches no indexed component. The reference stays valid
    /// while the library is neither read anew nor destroyed.
    const CompShape& shape(std::string_view name) const noexcept;
};

/// The component the Comp tool places.
struct CurrentComponent {
    ShortString<12> name = "DIP 8";
    ShapeOrientation orientation;
};

/// Reads and indexes the library file: the whole file goes into fileImage, the index section
/// gives componentCount and names, the data section dataOffsets. Throws IoError: the file's
/// own errors ("File not found", ...); "Read beyond end of file" for a file that ends before
/// its "d" marker, inside a name record or right after the "d"; a file larger than 12000
/// bytes is refused with "The component library is larger than 12000 bytes" before anything
/// is stored. Past the limits of the format nothing is written outside the arrays: name
/// records beyond the 100th are passed over (componentCount stays 100) and start markers
/// beyond the 300th are not recorded. A length byte above 11 takes the 11 characters there are.
void ReadComponentLibrary(ComponentLibrary& library, const QString& path);

/// The index 1 .. 100 of the first name entry equal to `name`, byte for byte, searching all
/// 100 entries (also the empty ones beyond componentCount); 0 when no entry is equal.
int FindComponentIndex(const ComponentLibrary& library, std::string_view name);

/// The data offset of the first of the 100 name entries equal to `name`, byte for byte;
/// -1 when no entry is equal. An empty name finds the first empty entry beyond
/// componentCount, whose offset belongs to no component (0 when no start marker is there).
int16_t FindComponentData(const ComponentLibrary& library, std::string_view name);

/// Empties the shape and fills it with the named component's primitives: from the byte after
/// its start marker, records are taken until an "f" or until 301 records (skipped bytes and
/// the "f" included) have been taken; the records of a kind beyond its 30th are read but not
/// stored. A name that matches no indexed component (no equal entry, an entry beyond
/// componentCount as the empty name finds, or an entry without a start marker) gives an
/// empty shape and leaves readPos as it was.
void LoadComponentShape(ComponentLibrary& library, CompShape& shape, std::string_view name);

/// The byte at readPos, or 0 when readPos lies outside the file's bytes 1 .. fileSize;
/// advances readPos by 1.
uint8_t NextByte(ComponentLibrary& library);
/// Two NextByte as a signed little-endian value (low byte first); advances readPos by 2.
int16_t NextWord(ComponentLibrary& library);

}  // namespace veltrona

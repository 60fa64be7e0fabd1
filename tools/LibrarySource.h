// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/ComponentLibrary.h"

namespace veltrona {

// The component library as its readable text source describes it, and the conversions
// between that text, the board.lib bytes and the rules a library must keep.
//
// Text source: one block per component,
//     component "NAME"
//       pad X Y RADIUS
//       rect X1 Y1 X2 Y2
//       line X1 Y1 X2 Y2
//       ellipse X1 Y1 X2 Y2
//       arc X1 Y1 X2 Y2 X3 Y3 X4 Y4
//       fill X Y
//     end
// with whole numbers in board units (1/100 inch) from the component's reference point, y
// growing downwards; a radius is 0 .. 255, every other number -32768 .. 32767. Words and
// numbers are separated by spaces or tabs; "#" outside a name starts a comment running to the
// end of the line; blank lines are ignored. In a name, \" is a quote, \\ a backslash and \xHH
// the byte HH; every other character stands for itself.
//
// Comment lines directly above a "component" line, with no blank line between, are that
// component's note; other comments are dropped.
//
// Canonical form (what WriteLibraryText writes): the fixed header comment, then each
// component after one blank line, its note as "# " lines, its records indented by two spaces,
// single spaces between the words, names escaping exactly the quote, the backslash and the
// bytes outside 32 .. 126.

/// One shape record with its fields in file order; a pad's third field is its radius.
struct LibraryRecord {
    ShapeKind kind = kShapePad;
    std::array<int16_t, 8> fields{};  ///< The first RecordFieldCount(kind) are used.
    int line = 0;                     ///< Line in the text source; 0 when read from a file.
    int offset = -1;                  ///< File offset of the kind byte; -1 when from a text.
    friend bool operator==(const LibraryRecord& a, const LibraryRecord& b) noexcept {
        return a.kind == b.kind && a.fields == b.fields;
    }
};

/// One component: its name (bytes as they stand) and its records in file order.
struct LibraryComponent {
    std::string name;
    std::vector<LibraryRecord> records;
    int line = 0;     ///< Line of the "component" line; 0 when read from a file.
    int offset = -1;  ///< File offset of the name record; -1 when from a text.
    /// The comment lines standing right above the "component" line in a text source (where
    /// the shape's dimensions come from), each without its "#" and the one space after it,
    /// joined by newlines; empty when read from a file, which keeps no comments. Not compared.
    std::string note;
    friend bool operator==(const LibraryComponent& a, const LibraryComponent& b) {
        return a.name == b.name && a.records == b.records;
    }
};

/// A whole library, components in index order.
struct LibrarySource {
    std::vector<LibraryComponent> components;
    friend bool operator==(const LibrarySource&, const LibrarySource&) = default;
};

/// Something wrong in a text source or a library file: where (a line, or a file offset), the
/// component it belongs to (empty when none) and the reason, in words.
struct LibraryProblem {
    int line = 0;
    int offset = -1;
    std::string component;
    std::string reason;
};

/// Number of fields of a record of kinds 1 .. 6 (pad 3, arc 8, fill point 2, the others 4).
int RecordFieldCount(ShapeKind kind) noexcept;
/// Number of bytes a record takes in the file, its kind byte included.
int RecordByteSize(ShapeKind kind) noexcept;
/// The word of the text source for a kind 1 .. 6: "pad", "rect", "line", "ellipse", "arc",
/// "fill".
std::string_view RecordKeyword(ShapeKind kind) noexcept;

/// Parses a text source into `source`, which is replaced. Returns the syntax problems
/// (unknown words, wrong numbers of fields, numbers out of range, records outside a
/// component, a component without "end", ...), each with its line; none when the text is
/// well formed. The rules of the format are checked by CheckLibraryRules.
std::vector<LibraryProblem> ParseLibraryText(std::string_view text, LibrarySource& source);

/// Writes the source in the canonical form, header comment included.
std::string WriteLibraryText(const LibrarySource& source);

/// Size in bytes of the library file that EncodeLibrary writes for the source.
int LibraryByteSize(const LibrarySource& source) noexcept;

/// Checks the rules every board.lib must keep, in the order of the components: at most
/// 12000 bytes in all, at most 100 components, names of 1 to 11 characters, each name once,
/// at most 30 records of one kind in a component, and no byte 101 (the start marker) in any
/// field (a coordinate whose low or high byte is 101, or a radius of 101). Returns one problem
/// per broken rule and place; none when the library keeps them all.
std::vector<LibraryProblem> CheckLibraryRules(const LibrarySource& source);

/// The board.lib bytes of the source: the name records (names cut to 11 bytes, filler 0),
/// "d", then per component "e", its records, "f". Meant for a source that keeps the rules.
std::vector<uint8_t> EncodeLibrary(const LibrarySource& source);

/// Decodes library bytes into `source`, which is replaced, taking the structure that
/// EncodeLibrary writes: name records up to "d" (filler bytes of any value), then for each
/// name one "e", records of kinds 1 .. 6 and one "f", and nothing behind. Returns the first
/// place where the bytes leave that structure (a stray byte in the index, a name longer than
/// 11, an unknown record kind, a missing "f", the data of a component missing, bytes after the
/// last component, the file ending early); none when the bytes decode whole. The rules are
/// checked by CheckLibraryRules.
std::vector<LibraryProblem> DecodeLibrary(std::span<const uint8_t> bytes, LibrarySource& source);

/// "FILE:LINE: component "NAME": REASON", or "FILE: offset N: ..." for a place in a library
/// file; the parts that are not known are left out.
std::string FormatLibraryProblem(std::string_view fileName, const LibraryProblem& problem);

}  // namespace veltrona

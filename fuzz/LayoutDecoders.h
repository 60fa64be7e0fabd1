// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Second decoders of the three file layouts, written from the layouts alone and sharing no
// code with the program's readers, so a fault that a reader shares with its writer (or that a
// load-save-load round trip cannot see) shows up as a field that differs.
//
// Board file: 20-byte header (x1, y1, x2, y2, then the counts of texts, components, tracks,
// pads, vias, fills; 16-bit little-endian), then the records kind by kind:
//   text 39 = x, y (2+2), text (length byte + 14), font name (length byte + 14), size (1),
//             style (4, the first byte used)
//   component 21 = x, y (2+2), name (length byte + 11), x factor, y factor (2+2), swap (1)
//   track 9 = x1, y1, x2, y2 (2 each), width (1); pad 5 = x, y, size; via 6 = x, y, size,
//   hole; fill 4 = x, y. A length byte above the field's room takes all the room.
// Library: an index of "e" + length byte + 11 name bytes per name up to a "d"; after the "d"
//   every "e" starts a component's data: records of a kind byte and 16-bit little-endian
//   words (a pad's last field, the radius, one byte) up to an "f".
// Configuration: nine 32-bit little-endian colours (board, grid, selection, text, component,
//   track, pad, via, fill), show-components (1, non-zero is on), component width (1),
//   portrait (1, non-zero is on), printer dpi (2), board ppi (2).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrona::fuzz::layout {

/// Bytes taken from the front; past the end `ok` turns false and zeros come out.
class Bytes {
public:
    Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t u8() {
        if (at_ >= size_) {
            ok = false;
            return 0;
        }
        return data_[at_++];
    }
    int16_t i16() {
        const unsigned lo = u8();
        const unsigned hi = u8();
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    uint16_t u16() { return static_cast<uint16_t>(i16()); }
    int32_t i32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{u8()} << (8 * i);
        return static_cast<int32_t>(v);
    }
    /// A string field of `room` characters behind a length byte.
    std::string text(std::size_t room) {
        const std::size_t length = u8();
        std::string chars;
        for (std::size_t i = 0; i < room; ++i) {
            const char c = static_cast<char>(u8());
            if (i < length) chars.push_back(c);
        }
        return chars;
    }
    std::size_t left() const { return size_ - at_; }
    bool ok = true;

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// --- Board file ---------------------------------------------------------------------------

struct Text { int16_t x, y; std::string text, font; uint8_t size, style; };
struct Comp { int16_t x, y; std::string name; int16_t fx, fy; bool swap; };
struct Track { int16_t x1, y1, x2, y2; uint8_t width; };
struct Pad { int16_t x, y; uint8_t size; };
struct Via { int16_t x, y; uint8_t size, hole; };
struct Fill { int16_t x, y; };

struct Board {
    bool valid = false;  ///< The counts fit their tables and every record is there.
    int16_t rect[4] = {};
    std::vector<Text> texts;
    std::vector<Comp> comps;
    std::vector<Track> tracks;
    std::vector<Pad> pads;
    std::vector<Via> vias;
    std::vector<Fill> fills;
};

/// `capacity`: the tables' sizes in file order (texts, components, tracks, pads, vias, fills).
inline Board decodeBoard(const uint8_t* data, std::size_t size, const std::array<int, 6>& capacity) {
    Board board;
    Bytes in(data, size);
    for (int16_t& v : board.rect) v = in.i16();
    int counts[6];
    for (int k = 0; k < 6; ++k) counts[k] = in.i16();
    if (!in.ok) return board;
    for (int k = 0; k < 6; ++k) {
        if (counts[k] < 0 || counts[k] > capacity[static_cast<std::size_t>(k)]) return board;
    }
    for (int i = 0; i < counts[0]; ++i) {
        Text t;
        t.x = in.i16(); t.y = in.i16();
        t.text = in.text(14); t.font = in.text(14);
        t.size = in.u8(); t.style = in.u8();
        in.u8(); in.u8(); in.u8();
        board.texts.push_back(t);
    }
    for (int i = 0; i < counts[1]; ++i) {
        Comp c;
        c.x = in.i16(); c.y = in.i16();
        c.name = in.text(11);
        c.fx = in.i16(); c.fy = in.i16();
        c.swap = in.u8() != 0;
        board.comps.push_back(c);
    }
    for (int i = 0; i < counts[2]; ++i) {
        Track t;
        t.x1 = in.i16(); t.y1 = in.i16(); t.x2 = in.i16(); t.y2 = in.i16();
        t.width = in.u8();
        board.tracks.push_back(t);
    }
    for (int i = 0; i < counts[3]; ++i) {
        Pad p;
        p.x = in.i16(); p.y = in.i16(); p.size = in.u8();
        board.pads.push_back(p);
    }
    for (int i = 0; i < counts[4]; ++i) {
        Via v;
        v.x = in.i16(); v.y = in.i16(); v.size = in.u8(); v.hole = in.u8();
        board.vias.push_back(v);
    }
    for (int i = 0; i < counts[5]; ++i) {
        Fill f;
        f.x = in.i16(); f.y = in.i16();
        board.fills.push_back(f);
    }
    board.valid = in.ok;
    return board;
}

// --- Library ------------------------------------------------------------------------------

struct Library {
    bool valid = false;  ///< At most 12000 bytes, and the index ends with its "d".
    std::vector<std::string> names;   ///< The first 100 names.
    std::vector<int> markers;         ///< 1-based positions of the first 300 data "e"s.
};

inline Library decodeLibrary(const uint8_t* data, std::size_t size) {
    Library library;
    if (size > 12000) return library;
    std::size_t at = 0;
    for (;;) {
        if (at >= size) return library;
        const uint8_t byte = data[at++];
        if (byte == 100) break;
        if (byte == 101) {
            if (at + 12 > size) return library;
            const std::size_t length = data[at] > 11 ? 11 : data[at];
            if (library.names.size() < 100) {
                library.names.emplace_back(reinterpret_cast<const char*>(data + at + 1), length);
            }
            at += 12;
        }
    }
    // The file must go on after the "d".
    if (at >= size) return library;
    for (; at < size; ++at) {
        if (data[at] == 101 && library.markers.size() < 300) {
            library.markers.push_back(static_cast<int>(at) + 1);
        }
    }
    library.valid = true;
    return library;
}

/// One component's records: per kind (pad, rectangle, line, ellipse, arc, fill point) up to
/// 30 records of its fields. Taken from the byte after the "e" at 1-based `marker` until an
/// "f" or 301 records; bytes past the end read as 0.
struct Shape {
    std::array<std::vector<std::vector<int16_t>>, 6> lists;  ///< by kind code - 1
};

inline Shape decodeShape(const uint8_t* data, std::size_t size, int marker) {
    Shape shape;
    long position = marker + 1;  // 1-based
    auto byteAt = [&]() -> int {
        const long p = position++;
        return p >= 1 && p <= static_cast<long>(size) ? data[p - 1] : 0;
    };
    auto word = [&]() -> int16_t {
        const int lo = byteAt();
        const int hi = byteAt();
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    };
    static constexpr int kFields[6] = {3, 4, 4, 4, 8, 2};
    for (int records = 0; records <= 300; ++records) {
        const int kind = byteAt();
        if (kind >= 1 && kind <= 6) {
            std::vector<int16_t> fields;
            for (int f = 0; f < kFields[kind - 1]; ++f) {
                const bool lastByte = kind == 1 && f == 2;
                fields.push_back(lastByte ? static_cast<int16_t>(byteAt()) : word());
            }
            auto& list = shape.lists[static_cast<std::size_t>(kind - 1)];
            if (list.size() < 30) list.push_back(fields);
        }
        if (kind == 102) break;
    }
    return shape;
}

// --- Configuration -----------------------------------------------------------------------

/// The fourteen settings in file order, as plain numbers.
using Settings = std::array<int64_t, 14>;

/// The settings after reading `data` over `before`: each field present replaces its value;
/// a field cut short replaces only the low-order bytes present. `complete` tells whether all
/// 43 bytes were there.
inline Settings decodeConfiguration(const uint8_t* data, std::size_t size, Settings before,
                                    bool& complete) {
    static constexpr int kWidths[14] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 1, 1, 2, 2};
    std::size_t at = 0;
    complete = true;
    for (int f = 0; f < 14; ++f) {
        uint64_t value = static_cast<uint64_t>(before[static_cast<std::size_t>(f)]);
        if (f == 9 || f == 11) value = value != 0 ? 1 : 0;  // switches hold 0 or 1
        const int width = kWidths[f];
        for (int b = 0; b < width; ++b) {
            if (at >= size) {
                complete = false;
                break;
            }
            value = (value & ~(uint64_t{0xFF} << (8 * b))) | (uint64_t{data[at++]} << (8 * b));
        }
        int64_t result = 0;
        if (width == 4) result = static_cast<int32_t>(static_cast<uint32_t>(value));
        else if (width == 2) result = static_cast<uint16_t>(value);
        else result = static_cast<uint8_t>(value);
        if (f == 9 || f == 11) result = result != 0 ? 1 : 0;
        before[static_cast<std::size_t>(f)] = result;
        if (!complete) break;
    }
    return before;
}

}  // namespace veltrona::fuzz::layout

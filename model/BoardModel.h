// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "model/ShortString.h"

namespace veltrona {

/// The six kinds of board object, in the order of the counts, of the board file and of the
/// selection flags.
enum class ObjectKind : int { Text = 0, Component = 1, Track = 2, Pad = 3, Via = 4, Fill = 5 };
inline constexpr int kObjectKindCount = 6;

/// The order in which selection and the block operations visit the kinds.
inline constexpr std::array<ObjectKind, 6> kBlockOrder = {ObjectKind::Text, ObjectKind::Track,
                                                          ObjectKind::Pad,  ObjectKind::Via,
                                                          ObjectKind::Fill, ObjectKind::Component};

inline constexpr int kMaxTexts = 25;
inline constexpr int kMaxComps = 200;
inline constexpr int kMaxTracks = 600;
inline constexpr int kMaxPads = 150;
inline constexpr int kMaxVias = 150;
inline constexpr int kMaxFills = 150;
inline constexpr int kMaxSelectionFlags = 800;

/// Capacity of the table of one kind.
constexpr int CapacityOf(ObjectKind kind) noexcept {
    switch (kind) {
        case ObjectKind::Text: return kMaxTexts;
        case ObjectKind::Component: return kMaxComps;
        case ObjectKind::Track: return kMaxTracks;
        case ObjectKind::Pad: return kMaxPads;
        case ObjectKind::Via: return kMaxVias;
        case ObjectKind::Fill: return kMaxFills;
    }
    return 0;
}

/// The plural name of a kind as messages say it: "texts", "components", "tracks", ...
constexpr const char* KindPluralName(ObjectKind kind) noexcept {
    switch (kind) {
        case ObjectKind::Text:
            return "texts";
        case ObjectKind::Component:
            return "components";
        case ObjectKind::Track:
            return "tracks";
        case ObjectKind::Pad:
            return "pads";
        case ObjectKind::Via:
            return "vias";
        case ObjectKind::Fill:
            return "fills";
    }
    return "objects";
}

/// Font style bits of a text.
inline constexpr uint8_t kFontBold = 1;
inline constexpr uint8_t kFontItalic = 2;
inline constexpr uint8_t kFontUnderline = 4;
inline constexpr uint8_t kFontStrikeOut = 8;

struct BoardText {
    int16_t x = 0;  ///< Top-left corner of the text as drawn, board units.
    int16_t y = 0;
    ShortString<15> text;
    ShortString<40> fontName;
    uint8_t fontSize = 0;   ///< Points at zoom 1.
    uint8_t fontStyle = 0;  ///< kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut.
    friend bool operator==(const BoardText&, const BoardText&) = default;
};

/// How a component shape is turned when drawn.
struct ShapeOrientation {
    int16_t xFactor = 1;  ///< +1, or -1 when flipped in x.
    int16_t yFactor = 1;  ///< +1, or -1 when flipped in y.
    bool swapAxes = false;
    friend bool operator==(const ShapeOrientation&, const ShapeOrientation&) = default;
};

struct BoardComponent {
    int16_t x = 0;  ///< Board position of the shape's reference point.
    int16_t y = 0;
    ShortString<12> name;
    int16_t xFactor = 1;
    int16_t yFactor = 1;
    bool swapAxes = false;

    ShapeOrientation orientation() const noexcept { return {xFactor, yFactor, swapAxes}; }
    friend bool operator==(const BoardComponent&, const BoardComponent&) = default;
};

struct TrackSegment {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t width = 0;  ///< Board units (the pen width at zoom 1).
    friend bool operator==(const TrackSegment&, const TrackSegment&) = default;
};

struct BoardPad {
    int16_t x = 0, y = 0;
    uint8_t radius = 0;  ///< Board units.
    friend bool operator==(const BoardPad&, const BoardPad&) = default;
};

struct BoardVia {
    int16_t x = 0, y = 0;
    uint8_t radius = 0;      ///< Outer radius, board units.
    uint8_t holeRadius = 0;  ///< Board units.
    friend bool operator==(const BoardVia&, const BoardVia&) = default;
};

struct FillSeed {
    int16_t x = 0, y = 0;  ///< Seed point of the flood fill.
    friend bool operator==(const FillSeed&, const FillSeed&) = default;
};

struct BoardRect {
    int16_t x1 = 1, y1 = 1, x2 = 450, y2 = 300;
    friend bool operator==(const BoardRect&, const BoardRect&) = default;
};

/// A 1-based fixed table: entries 1 .. capacity; index 0 is unused.
template <typename Rec, int Capacity>
struct Table {
    std::array<Rec, Capacity + 1> entries{};
    Rec& operator[](int i) noexcept { return entries[static_cast<std::size_t>(i)]; }
    const Rec& operator[](int i) const noexcept { return entries[static_cast<std::size_t>(i)]; }
};

/// The whole editable board. Entries 1 .. count of each table are in use, without gaps; the
/// entries above a count keep whatever they held and nothing reads them.
struct BoardModel {
    int16_t textCount = 0;   ///< Guaranteed to be 0 .. kMaxTexts.
    int16_t compCount = 0;   ///< Guaranteed to be 0 .. kMaxComps.
    int16_t trackCount = 0;  ///< Guaranteed to be 0 .. kMaxTracks.
    int16_t padCount = 0;    ///< Guaranteed to be 0 .. kMaxPads.
    int16_t viaCount = 0;    ///< Guaranteed to be 0 .. kMaxVias.
    int16_t fillCount = 0;   ///< Guaranteed to be 0 .. kMaxFills.
    Table<BoardText, kMaxTexts> texts;
    Table<BoardComponent, kMaxComps> comps;
    Table<TrackSegment, kMaxTracks> tracks;
    Table<BoardPad, kMaxPads> pads;
    Table<BoardVia, kMaxVias> vias;
    Table<FillSeed, kMaxFills> fills;
    /// selected[kind][i] belongs to entry i of the table of that kind (1 .. kMaxSelectionFlags).
    std::array<std::array<bool, kMaxSelectionFlags + 1>, kObjectKindCount> selected{};
    BoardRect boardRect;

    int16_t& count(ObjectKind kind) noexcept;
    int16_t count(ObjectKind kind) const noexcept;
    bool& isSelected(ObjectKind kind, int i) noexcept {
        return selected[static_cast<std::size_t>(kind)][static_cast<std::size_t>(i)];
    }
    bool isSelected(ObjectKind kind, int i) const noexcept {
        return selected[static_cast<std::size_t>(kind)][static_cast<std::size_t>(i)];
    }
};

/// Whether two boards hold the same objects: the board rectangle, the counts and the entries
/// in use. Selection flags and the entries above the counts play no part.
bool SameContent(const BoardModel& a, const BoardModel& b) noexcept;

/// Sets every selection flag of all six kinds, entries 1 to 800, to false.
void ClearSelection(BoardModel& board) noexcept;

/// Sets the six counts to 0 and clears the selection; the board rectangle and the table
/// contents above the counts are left as they are.
void ClearBoard(BoardModel& board) noexcept;

}  // namespace veltrona

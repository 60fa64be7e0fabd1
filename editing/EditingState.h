// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

#include "editing/PointerDecorations.h"
#include "model/ShortString.h"

namespace veltrona {

/// The tool the pointer works with in the work space.
enum class Tool { Select, Text, Component, Track, Pad, Via, Fill, Move, Copy, BoardSize };

/// A point of the pointer state, 16-bit like the board.
struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Point16&, const Point16&) = default;
};

/// The current tool and the pointer state machine's memory.
struct PointerState {
    Tool tool = Tool::Select;
    /// The tool to return to when the Board size, Move or Copy button is released; one slot
    /// shared by the three.
    Tool savedTool = Tool::Select;
    Point16 pointerPixel{-100, -100};  ///< Last snapped pointer position, work-space pixels.
    Point16 pointerBoard;              ///< pointerPixel in board units.
    /// Start of a track chain's next segment and first corner of a rectangle drag, one slot
    /// shared by both, in board units: zoom and scrolling keep it on its board point.
    Point16 anchorBoard;
    bool trackInProgress = false;
    bool rectangleDrag = false;
    bool buttonHeld = false;
    /// The pointer is not over the work space (it left for another control, a ruler, the
    /// menu or another window): no decoration is shown until the next move over it.
    bool decorationsHidden = false;
};

/// The font of new texts, as the font dialog holds it.
struct TextFont {
    QString name = QStringLiteral("System");
    int pointSize = 10;  ///< 13 pixels at 96 pixels per inch.
    uint8_t style = 0;
};

/// Parameters of the placing tools.
struct ToolParameters {
    uint8_t trackWidth = 5;
    uint8_t padRadius = 5;
    uint8_t viaRadius = 10;
    uint8_t viaHoleRadius = 5;
    ShortString<15> currentText = "Text";
    TextFont font;
};

/// The pointer state, the placing tools' parameters and what the decoration overlay shows.
struct EditingState {
    PointerState pointer;
    ToolParameters tools;
    DecorationOverlayRecord overlay;
};

}  // namespace veltrona

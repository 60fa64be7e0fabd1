// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixtures of the printing tests: a program state with a small component library and a
// board holding one object of every kind, built in place.

#include <QImage>
#include <memory>

#include "core/components/ShapeDrawingTestSupport.h"
#include "printing/BoardPicture.h"
#include "app/EditorState.h"

namespace veltrona::testing {

/// "BOX": two pads of radius 4 at (0, 0) and (20, 0) inside a rectangle (-6, -6)..(26, 6), a
/// line under it, and a small rectangle (30, -6)..(40, 6) with a fill point (35, 0) inside.
/// "PIN": one pad of radius 3. "OFF": one pad of radius 2 at (3, 0).
inline QByteArray printingLibrary() {
    ShapeRecords box;
    box.pad(0, 0, 4).pad(20, 0, 4).rectangle(-6, -6, 26, 6).line(-6, 10, 26, 10);
    box.rectangle(30, -6, 40, 6).fill(35, 0);
    ShapeRecords pin;
    pin.pad(0, 0, 3);
    ShapeRecords off;
    off.pad(3, 0, 2);
    return libraryFile({{"BOX", box}, {"PIN", pin}, {"OFF", off}});
}

/// A state with its defaults and the printing library read; the board is empty.
inline std::unique_ptr<EditorState> makePrintingState() {
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    readLibrary(state->components.library, printingLibrary());
    state->components.current.name = "PIN";
    return state;
}

inline void addTrack(BoardModel& b, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t w) {
    b.tracks[++b.trackCount] = TrackSegment{x1, y1, x2, y2, w};
}
inline void addBoardPad(BoardModel& b, int16_t x, int16_t y, uint8_t size) {
    b.pads[++b.padCount] = BoardPad{x, y, size};
}
inline void addVia(BoardModel& b, int16_t x, int16_t y, uint8_t size, uint8_t hole) {
    b.vias[++b.viaCount] = BoardVia{x, y, size, hole};
}
inline void addFill(BoardModel& b, int16_t x, int16_t y) {
    b.fills[++b.fillCount] = FillSeed{x, y};
}
inline void addText(BoardModel& b, int16_t x, int16_t y, const char* text, uint8_t size) {
    BoardText t;
    t.x = x;
    t.y = y;
    t.text = text;
    t.fontName = "DejaVu Sans";
    t.fontSize = size;
    b.texts[++b.textCount] = t;
}

/// A board with one object of every kind, apart from each other: a text, a closed square of
/// tracks with a fill inside, a pad, a via and a BOX component.
inline void fillSampleBoard(BoardModel& b) {
    addText(b, 20, 20, "VELTRONA", 10);
    addTrack(b, 100, 100, 160, 100, 2);
    addTrack(b, 160, 100, 160, 160, 2);
    addTrack(b, 160, 160, 100, 160, 2);
    addTrack(b, 100, 160, 100, 100, 2);
    addFill(b, 130, 130);
    addBoardPad(b, 250, 60, 5);
    addVia(b, 300, 60, 8, 3);
    addComponent(b, 250, 200, "BOX");
}

/// The picture as the print window builds it, at printerDpi / boardPpi.
inline QImage buildPicture(EditorState& state, WhatToPrint what, double s) {
    std::optional<QImage> picture = CreateBoardPicture(BoardPictureSize(state.document.board.boardRect, s));
    if (!picture) return {};
    BuildBoardPicture(state.document.board, state.components, state.settings.display.componentWidth,
                       *picture, s, what);
    return *picture;
}

inline Color pictureColor(const QImage& image, int x, int y) {
    return ColorFromRgb(image.pixel(x, y));
}

}  // namespace veltrona::testing

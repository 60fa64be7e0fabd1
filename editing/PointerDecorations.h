// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

#include "components/ComponentLibrary.h"
#include "platform/Canvas.h"

namespace veltrona {

/// What the pointer state says is shown over the picture, as the overlay was last drawn from.
/// Two equal descriptions mark the same pixels.
struct PointerDecorations {
    enum class Ghost { None, Component, Block };
    bool shown = false;  ///< False: nothing at all (the pointer is away from the work space).
    QRect workSpace;
    QPoint pointer;
    bool rubberLine = false;
    bool rubberRect = false;
    QPoint anchor;  ///< The shared anchor in work-space pixels under the current view.
    Ghost ghost = Ghost::None;
    QSize blockSize;             ///< The block ghost's box, pixels.
    int blockPenWidth = 1;       ///< The block ghost's pen, as the work space's canvas has it.
    PenStyle blockPenStyle = PenStyle::Solid;
    int16_t zoom = 1;            ///< The component ghost's drawing.
    uint8_t componentWidth = 1;
    ShapeOrientation orientation;
    CompShape shape;

    bool operator==(const PointerDecorations& other) const;
};

/// The component ghost's pixels recorded for one shape, orientation, zoom, outline width and
/// pen, so that pointer moves mark them without drawing the shape each time.
struct GhostStamp {
    bool recorded = false;
    int16_t zoom = 1;
    uint8_t componentWidth = 1;
    ShapeOrientation orientation;
    CompShape shape;
    int penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    std::optional<MarkStamp> stamp;  ///< None: this ghost is drawn each time.
};

/// The decorations last marked on the surface's overlay, and the overlay's reset count then
/// (a reset clears the overlay, so a record from before one is stale).
struct DecorationOverlayRecord {
    PointerDecorations decorations;
    uint64_t overlayResets = UINT64_MAX;
    GhostStamp ghost;
};

}  // namespace veltrona

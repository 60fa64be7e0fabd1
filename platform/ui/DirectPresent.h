// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/ui/WidgetPaint.h"

namespace veltrona {

/// Paints part of a widget straight into its window's backing store and sends it to the X
/// server at once, instead of leaving it to the toolkit's next repaint: for what changes at
/// every pointer move (the surface's decorations, the position read-outs).
///
/// The toolkit's X11 backing store hands its pixels to the server as shared memory, and before
/// each repaint that overlaps pixels it has sent since it last asked, it waits for a round trip
/// to the server (so as not to write pixels the server may still be reading): a pointer move's
/// repaint always overlaps the last one, so it waited at every move. Here a reply asked for
/// after each sending tells when the server has read what was sent before it, and a paint waits
/// only when it would write pixels sent since the last reply that came, before that reply has
/// come; after the toolkit's own repaints (which send pixels this does not track) it waits for a
/// round trip once, as the toolkit would.
///
/// Only on the xcb platform, into a 32-bit image backing store of the window's size at a device
/// pixel ratio of 1 whose pixels the server takes as they are (no colour swap), with the window
/// shown on the screen, and only where no other widget of the window paints over the region (a
/// child of the widget, or one stacked above it or above an ancestor; a widget with its updates
/// off paints nothing); elsewhere nothing is drawn and the caller repaints as usual.
///
/// `draw` paints `region` (widget coordinates, inside the widget) into the image of the
/// WidgetPaint it is given, which has a target; it returns false, having drawn nothing, where
/// it cannot, and nothing is then sent. Returns whether the region was presented.
bool PresentNow(QWidget* widget, const QRegion& region,
                const std::function<bool(WidgetPaint& paint)>& draw);

/// How many times PresentNow has presented something, in this process (for benchmarks and
/// tests that wait for a change to reach the screen).
uint64_t DirectPresentCount();

}  // namespace veltrona

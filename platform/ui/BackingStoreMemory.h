// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QWidget>

namespace veltrona {

/// Makes a top-level widget's native window and its backing store of `size` (device-independent
/// pixels) now, and has a helper thread ask the system to provide every page of the store's
/// memory, for a window that is about to be built and then shown at about that size (the
/// maximised main window, at the screen's available size). The first paint of a window that
/// large otherwise meets a page fault every 4 KB of its ten-odd megabytes of fresh memory (the
/// toolkit's X11 store is shared memory, faulted page by page): 10-15 ms on the thread that
/// paints, instead done beside the building of the window. A store then made somewhat smaller
/// (a window manager's frame) keeps its memory, so the pages stay provided.
///
/// The helper asks for a few pages at a time (ProvidePages, platform/PageMemory.h), so that the window's thread, which maps memory
/// while it builds, never waits long for it, and it never reads or writes the store itself: the
/// store's memory may be given back at any moment (a resize, the window closed), and asking for
/// pages that are gone does nothing. Only advice: where the system refuses, or the store is not
/// an image, nothing changes but the window's early making. Only on the xcb platform, whose
/// store makes its image when resized and keeps its memory for a smaller size; elsewhere
/// nothing is done.
void PrepareBackingStore(QWidget* window, QSize size);

}  // namespace veltrona

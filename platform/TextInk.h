// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace veltrona {

/// The pixels a text covers when QPainter draws it without anti-aliasing, as runs, with the
/// size of its cell (advance width x line height). Every coordinate is relative to the cell's
/// top-left corner, where a canvas places a text.
struct TextInk {
    struct Run {
        int32_t y;       ///< The row.
        int32_t x0, x1;  ///< The columns [x0, x1).
    };
    int width = 0;        ///< The advance width of the text.
    int height = 0;       ///< The font's line height.
    std::vector<Run> runs;  ///< Row by row, left to right within a row.
};

/// The ink of `text` in `font` (which must not anti-alias), drawn once and kept: a board's
/// texts are drawn at every redraw, and shaping and rasterising them again each time is most
/// of a redraw of large texts (their glyphs are too big for Qt's glyph cache, so each is
/// loaded, hinted and filled as a path every time). nullptr the first time a text is asked for
/// (it is drawn and kept when asked for again) and for texts whose picture would have more
/// than a few million pixels: the caller then draws the text itself. `fontKey` tells
/// fonts apart (QFont::key() of `font`). For the thread that owns the GUI; each thread has its
/// own store.
std::shared_ptr<const TextInk> KeptTextInk(const QFont& font, const QString& fontKey,
                                           const QString& text);

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include "editing/EditingState.h"

namespace veltrona {

/// The largest font size a text record holds: its size is one unsigned byte.
inline constexpr int kMaxTextFontSize = 255;

/// The font dialog's font for the font of new texts: its name, its size (points at 96 pixels
/// per inch, given to the dialog as pixels, so 10 points are the 13-pixel "System" font of the
/// start) and its style bits.
QFont DialogFontOf(const TextFont& font);

/// A font chosen in the font dialog as the font of new texts: the family, the size in points
/// (rounded from pixels when the font is sized in pixels) kept within 1 .. 255 so that it fits
/// the record's size byte, and the bold, italic, underline and strike-out bits. The colour
/// plays no part.
TextFont TextFontFromChoice(const QFont& chosen);

}  // namespace veltrona

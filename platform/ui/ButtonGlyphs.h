// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace veltrona {

/// The side of a speed button's picture, in pixels.
constexpr int kButtonGlyphSize = 18;

/// The small picture of a speed button, by the button's name ("selectButton", "padButton",
/// ...). The pictures are drawn by the program itself: at build time into bare pixels built
/// into the program (the start-up then draws none of them, and loads no font for them), or
/// here when those are missing. Qt derives the disabled picture from it.
QIcon ButtonGlyph(const QString& buttonName);

/// The names of the buttons that have a picture, in the order of the built-in pixels.
QStringList ButtonGlyphNames();

/// A button's picture drawn now: kButtonGlyphSize square, premultiplied ARGB, transparent
/// around the drawing.
QImage DrawnButtonGlyph(const QString& buttonName);

}  // namespace veltrona

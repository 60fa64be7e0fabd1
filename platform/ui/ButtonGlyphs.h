#pragma once

#include <QIcon>
#include <QString>

namespace veltrona {

/// The small picture of a speed button, drawn by the program itself, by the button's name
/// ("selectButton", "padButton", ...). Qt derives the disabled picture from it.
QIcon ButtonGlyph(const QString& buttonName);

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace veltrona {

namespace {

/// The palette role standing for a system colour: group and role.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

/// System colour -(n + 1) for the classic system colour index n (0 scroll bar, 1 desktop,
/// 2 active caption, ... 15 button face, ... 26 hot-tracked link), in the palette's terms:
/// the window's client area is Base and its text Text, buttons and dialog faces are Button,
/// the 3-D edges Light, Midlight, Dark and Shadow.
constexpr std::array<SystemRole, 27> kSystemRoles = {{
    {QPalette::Active, QPalette::Midlight},           // -1 scroll bar
    {QPalette::Active, QPalette::Dark},               // -2 desktop background
    {QPalette::Active, QPalette::Highlight},          // -3 active caption
    {QPalette::Inactive, QPalette::Highlight},        // -4 inactive caption
    {QPalette::Active, QPalette::Window},             // -5 menu
    {QPalette::Active, QPalette::Base},               // -6 window
    {QPalette::Active, QPalette::Shadow},             // -7 window frame
    {QPalette::Active, QPalette::WindowText},         // -8 menu text
    {QPalette::Active, QPalette::Text},               // -9 window text
    {QPalette::Active, QPalette::HighlightedText},    // -10 caption text
    {QPalette::Active, QPalette::Button},             // -11 active border
    {QPalette::Inactive, QPalette::Button},           // -12 inactive border
    {QPalette::Active, QPalette::Mid},                // -13 application work space
    {QPalette::Active, QPalette::Highlight},          // -14 highlight
    {QPalette::Active, QPalette::HighlightedText},    // -15 highlighted text
    {QPalette::Active, QPalette::Button},             // -16 button face
    {QPalette::Active, QPalette::Dark},               // -17 button shadow
    {QPalette::Disabled, QPalette::Text},             // -18 grey (disabled) text
    {QPalette::Active, QPalette::ButtonText},         // -19 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // -20 inactive caption text
    {QPalette::Active, QPalette::Light},              // -21 button highlight
    {QPalette::Active, QPalette::Shadow},             // -22 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // -23 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // -24 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},        // -25 tool tip background
    {QPalette::Active, QPalette::Button},             // -26 unused index: the Board default
    {QPalette::Active, QPalette::Link},               // -27 hot-tracked item
}};

/// The palette system colours come from: the application's, or without an application one
/// built around the light grey button face.
QPalette SystemPalette() {
    if (qGuiApp != nullptr) return QGuiApplication::palette();
    return QPalette(QColor(0xF0, 0xF0, 0xF0));
}

}  // namespace

QRgb ResolveColor(Color color) {
    if (color >= 0) {
        return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
    // A number outside the table stands for nothing known: it draws as the Board colour's
    // default, the button face.
    const auto count = static_cast<Color>(kSystemRoles.size());
    const auto index = color >= -count ? -color - 1 : -kButtonFaceColor - 1;
    const SystemRole& r = kSystemRoles[static_cast<std::size_t>(index)];
    return SystemPalette().color(r.group, r.role).rgb() | 0xFF000000u;
}

}  // namespace veltrona

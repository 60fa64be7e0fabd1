// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <cstdint>

namespace veltrona {

/// A colour as the board stores it: $00BBGGRR with red in the low byte, or a negative value
/// naming a system colour (-16 is the button-face colour).
using Color = int32_t;

inline constexpr Color kButtonFaceColor = -16;
inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kWhite = 0x00FFFFFF;
inline constexpr Color kRed = 0x000000FF;
inline constexpr Color kYellow = 0x0000FFFF;
inline constexpr Color kSilver = 0x00C0C0C0;

/// Turns a colour into the RGB value drawn. System colours are resolved here and only here,
/// from the application palette (one built around a light grey when no application exists):
/// -(n + 1) is the classic system colour n, given by the palette role that plays its part
/// (-6 window: Base, -9 window text: Text, -14 highlight: Highlight, -16 button face:
/// Button, -19 button text: ButtonText, ...); any other negative value is the Board colour's
/// default, the button face.
QRgb ResolveColor(Color color);

/// The inverse: an RGB pixel as a $00BBGGRR colour.
constexpr Color ColorFromRgb(QRgb rgb) noexcept {
    return static_cast<Color>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

/// A plain colour from its three components.
constexpr Color RgbColor(int r, int g, int b) noexcept { return r | (g << 8) | (b << 16); }

}  // namespace veltrona

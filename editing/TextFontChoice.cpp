// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/TextFontChoice.h"

#include <algorithm>
#include <cmath>

#include "model/BoardModel.h"

namespace veltrona {

namespace {
// Floating-point constants let the conversions round to nearest: 11 points give 14.67, so 15
// pixels, where integer division would give 14.
constexpr double kPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;
}  // namespace

QFont DialogFontOf(const TextFont& font) {
    QFont result(font.name);
    // Qt rejects a pixel size of zero or less, hence the floor of 1.
    result.setPixelSize(std::max(
        1, static_cast<int>(std::lround(font.pointSize * kPixelsPerInch / kPointsPerInch))));
    result.setBold((font.style & kFontBold) != 0);
    result.setItalic((font.style & kFontItalic) != 0);
    result.setUnderline((font.style & kFontUnderline) != 0);
    result.setStrikeOut((font.style & kFontStrikeOut) != 0);
    return result;
}

TextFont TextFontFromChoice(const QFont& chosen) {
    TextFont font;
    font.name = chosen.family();
    double points = chosen.pointSizeF();
    // A font sized in pixels reports -1 points. Rounding to pixels errs by at most 0.375 points,
    // so whole sizes survive the round trip: 10 points, 13 pixels, 9.75, 10 again.
    if (points <= 0) points = chosen.pixelSize() * kPointsPerInch / kPixelsPerInch;
    font.pointSize = std::clamp(static_cast<int>(std::lround(points)), 1, kMaxTextFontSize);
    font.style = static_cast<uint8_t>(
        (chosen.bold() ? kFontBold : 0) | (chosen.italic() ? kFontItalic : 0) |
        (chosen.underline() ? kFontUnderline : 0) | (chosen.strikeOut() ? kFontStrikeOut : 0));
    return font;
}

}  // namespace veltrona

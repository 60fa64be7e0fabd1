// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/CalibrationPage.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

namespace veltrona {

namespace {

// Draws a test page whose frame and pad row can be measured on paper to work out the X and Y
// calibration percentages. Lengths stay in millimetres until CalibrationDots turns each into dots,
// so every position is rounded once from its true value. BuildCalibrationPicture paints the frame,
// ticks, pads and text in turn on one canvas, changing its pen and brush between them.
constexpr double kLineMm = 0.3;
constexpr double kTickLengthMm = 3.0;
constexpr double kPadRadiusMm = 0.8;
constexpr double kDrillRadiusMm = 0.3;
constexpr double kTextPoints = 6.0;

}  // namespace

int CalibrationDots(double mm, int dpi) noexcept {
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}

QImage BuildCalibrationPicture(int dpi) {
    if (dpi < 10 || dpi > 2400) return {};
    const auto dots = [dpi](double mm) { return CalibrationDots(mm, dpi); };
    const int side = dots(kCalibrationFrameMm + 2 * kCalibrationMarginMm);
    // The extra 10 mm of height, with the 5 mm margin, leaves 15 mm below the frame for the two
    // text lines.
    QImage picture(side, side + dots(10), QImage::Format_RGB32);
    if (picture.isNull()) return {};
    picture.fill(ResolveColor(kWhite));
    Canvas canvas(picture, QPoint(0, 0), picture.size());
    canvas.setPenColor(kBlack);
    canvas.setBrushColor(kBlack);
    canvas.setBrushStyle(BrushStyle::Solid);
    // At least one dot, since 0.3 mm rounds to 0 at low resolutions.
    canvas.setPenWidth(std::max(1, dots(kLineMm)));

    const double m = kCalibrationMarginMm, f = kCalibrationFrameMm;
    const int l = dots(m), t = dots(m), r = dots(m + f), b = dots(m + f);
    canvas.line(l, t, r, t);
    canvas.line(r, t, r, b);
    canvas.line(r, b, l, b);
    canvas.line(l, b, l, t);
    // Runs from 10 to 90 mm, nine ticks a side; the corners get none. One p serves both axes
    // because the frame starts at the same margin in each.
    for (double at = kCalibrationTickMm; at < f; at += kCalibrationTickMm) {
        const int p = dots(m + at);
        const int n = dots(kTickLengthMm);
        canvas.line(p, t, p, t + n);
        canvas.line(p, b, p, b - n);
        canvas.line(l, p, l + n, p);
        canvas.line(r, p, r - n, p);
    }
    // A thick pen would widen the pads and narrow their holes.
    canvas.setPenWidth(1);
    const int pad = std::max(1, dots(kPadRadiusMm));
    const int drill = std::max(1, dots(kDrillRadiusMm));
    const double rowLength = kCalibrationPadPitchMm * (kCalibrationPadCount - 1);
    // Centres the row: 19 * 2.54 = 48.26 mm, so the first pad lies at 5 + (100 - 48.26) / 2 =
    // 30.87 mm.
    const double first = m + (f - rowLength) / 2;
    const int y = dots(m + f / 2);
    for (int i = 0; i < kCalibrationPadCount; ++i) {
        // Each pad is rounded from its own position. At 96 dpi the pitch is 9.6 dots; repeating a
        // rounded 10 would stretch the row by 7.6 dots.
        const int x = dots(first + i * kCalibrationPadPitchMm);
        canvas.setPenColor(kBlack);
        canvas.setBrushColor(kBlack);
        canvas.ellipse(x - pad, y - pad, x + pad, y + pad);
        canvas.setPenColor(kWhite);
        canvas.setBrushColor(kWhite);
        canvas.ellipse(x - drill, y - drill, x + drill, y + drill);
    }
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFont(QStringLiteral("DejaVu Sans"),
                   static_cast<int>(std::lround(kTextPoints * dpi / 96.0)), 0);
    canvas.setFontColor(kBlack);
    // X is along the text, Y across it, as the board's axes when printed the same way round.
    canvas.textOut(l, b + dots(2),
                   QStringLiteral("Frame 100 x 100 mm, 20 pads 2.54 mm apart (48.26 mm from "
                                  "first to last)."));
    // A frame measured at 99 mm gives 10000 / 99 = 101.01 percent.
    canvas.textOut(l, b + dots(5),
                   QStringLiteral("X % = 10000 / frame width along this text in mm, "
                                  "Y % = 10000 / its height in mm."));
    return picture;
}

}  // namespace veltrona

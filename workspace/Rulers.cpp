// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/Rulers.h"

#include <utility>

#include "model/Int16.h"
#include "platform/Canvas.h"
#include "workspace/Surface.h"
#include "workspace/ViewTransform.h"

namespace veltrona {

namespace {

constexpr Color kTickRed = 0x000000FF;

/// Draws one strip; `along` maps (position along the strip, position across) to canvas points.
template <typename Along>
void drawStrip(Canvas& canvas, int length, int depth, int zoom, Along along) {
    canvas.setPenColor(kButtonFaceColor);
    canvas.setBrushColor(kButtonFaceColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    canvas.rectangle(0, 0, canvas.width(), canvas.height());
    canvas.setPenColor(kBlack);
    canvas.setPenWidth(0);
    auto line = [&](int a1, int c1, int a2, int c2) {
        const auto [x1, y1] = along(a1, c1);
        const auto [x2, y2] = along(a2, c2);
        canvas.line(x1, y1, x2, y2);
    };
    line(0, 0, 0, depth);
    const int step = zoom > 0 ? 2 * zoom : 1;
    for (int p = 0, n = 0; p < length; p += step, ++n) {
        const int top = (n > 0 && n % 5 == 0) ? 2 : 5;
        if (n > 0 && n % 20 == 0) {
            canvas.setPenColor(kTickRed);
            line(p, 0, p, top);
            canvas.setPenColor(kBlack);
        }
        line(p, top, p, depth);
    }
    canvas.setPenWidth(1);
}

}  // namespace

void DrawRulers(Surface& surface, const ViewState& view) {
    Canvas& horz = surface.horzPos;
    drawStrip(horz, horz.width(), horz.height(), view.zoom,
              [](int along, int across) { return std::pair{along, across}; });
    Canvas& vert = surface.vertPos;
    drawStrip(vert, vert.height(), vert.width(), view.zoom,
              [](int along, int across) { return std::pair{across, along}; });
}

QString InchCaption(int16_t x, int16_t y) {
    return QString::number(AsUnsigned16(x)) + QLatin1Char('x') + QString::number(AsUnsigned16(y));
}

namespace {

/// One coordinate in millimetres: units * 0.254 rounded half up, in tenths below 100 mm when
/// asked for. Tenths are units * 254 / 100; a value that rounds to 100.0 is shown whole.
QString millimetres(uint16_t units, MmPrecision precision) {
    const int64_t scaled = int64_t{units} * 254;  // thousandths of a millimetre
    const int64_t tenths = (scaled + 50) / 100;
    if (precision == MmPrecision::Tenths && tenths < 1000) {
        return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
    }
    return QString::number((scaled + 500) / 1000);
}

}  // namespace

QString MmCaption(int16_t x, int16_t y, MmPrecision precision) {
    return millimetres(AsUnsigned16(x), precision) + QLatin1Char('x') +
           millimetres(AsUnsigned16(y), precision);
}

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/ViewTransform.h"

#include "model/Int16.h"

namespace veltrona {

namespace {

int32_t boardToPixel(const ViewState& view, int16_t v, int32_t origin) noexcept {
    // The zoom of -1 marks half size and is not a scale factor, so it must branch off before the
    // multiplication, which would mirror the coordinate.
    if (view.halfSize()) return HalfUnsigned(v) + origin;
    return view.zoom * static_cast<int32_t>(v) + origin;
}

int16_t pixelToBoard(const ViewState& view, int32_t p, int32_t origin) noexcept {
    if (view.halfSize()) return Wrap16(2 * p - 2 * origin);
    // Pixel and origin are truncated separately, which can differ from dividing their difference:
    // zoom 3, p 10, origin -5 gives 3 - (-1) = 4, not 15 / 3 = 5. Zoom must not be 0.
    return Wrap16(DivTrunc(p, view.zoom) - DivTrunc(origin, view.zoom));
}

}  // namespace

int32_t BoardToPixelX(const ViewState& view, int16_t x) noexcept {
    return boardToPixel(view, x, view.originX);
}

int32_t BoardToPixelY(const ViewState& view, int16_t y) noexcept {
    return boardToPixel(view, y, view.originY);
}

int32_t BoardLengthToPixels(const ViewState& view, int32_t length) noexcept {
    if (view.halfSize()) return HalfUnsigned(Wrap16(length));
    return view.zoom * length;
}

int16_t PixelToBoardX(const ViewState& view, int32_t px) noexcept {
    return pixelToBoard(view, px, view.originX);
}

int16_t PixelToBoardY(const ViewState& view, int32_t py) noexcept {
    return pixelToBoard(view, py, view.originY);
}

int16_t SnapToStep(const ViewState& view, int32_t p) noexcept {
    const int32_t step = view.halfSize() ? -2 : 2 * view.zoom;
    const int32_t unsignedP = AsUnsigned16(Wrap16(p));
    // The sign of the step cancels out: at half size, 7 gives -3 * -2 = 6. Negative input snaps as
    // its unsigned value: at zoom 3, -1 becomes 65535, then 65532, which wraps to -4.
    return Wrap16(DivTrunc(unsignedP, step) * step);
}

int32_t OriginForScrollPosition(const ViewState& view, int position) noexcept {
    if (view.halfSize()) return -80 * position;
    return -(view.zoom * kScrollStep * position);
}

int16_t ZoomedIn(int16_t zoom) noexcept {
    if (zoom >= kMaxZoom) return kMaxZoom;
    const int16_t next = static_cast<int16_t>(zoom + 1);
    // Stepping up from -1 lands on 0, which is skipped because pixelToBoard divides by zoom.
    return next == 0 ? int16_t{1} : next;
}

int16_t ZoomedOut(int16_t zoom) noexcept {
    if (zoom < 0) return -1;
    const int16_t next = static_cast<int16_t>(zoom - 1);
    return next == 0 ? int16_t{-1} : next;
}

}  // namespace veltrona

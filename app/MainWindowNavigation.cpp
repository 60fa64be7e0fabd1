// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse wheel over the work space: scrolling and zooming about the pointer.
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui/PointerArea.h"
#include "app/MainWindow.h"
#include "workspace/Renderer.h"
#include "workspace/Rulers.h"

namespace veltrona {

namespace {

/// The pixels of one snapping step at a zoom: the origin stays a multiple of it, so snapped
/// pointer positions keep landing on even board units.
int32_t snapStep(const ViewState& view) noexcept { return view.halfSize() ? 1 : 2 * view.zoom; }

/// The most negative origin the scroll bar reaches.
int32_t lowestOrigin(const ViewState& view) noexcept {
    return OriginForScrollPosition(view, kScrollMax);
}

int32_t clampedOrigin(const ViewState& view, int32_t origin) noexcept {
    const int32_t step = snapStep(view);
    // To the nearest multiple of the step, within the range (whose ends are multiples of it).
    const int32_t nearest = static_cast<int32_t>(std::lround(double(origin) / step)) * step;
    return std::clamp(nearest, lowestOrigin(view) / step * step, 0);
}

/// The scroll position whose origin lies nearest to `origin`.
int scrollPositionFor(const ViewState& view, int32_t origin) noexcept {
    const int32_t perPosition = -OriginForScrollPosition(view, 1);
    if (perPosition <= 0) return 0;
    const int position = static_cast<int>(std::lround(-double(origin) / perPosition));
    return std::clamp(position, 0, kScrollMax);
}

}  // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == workSpaceArea && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const int vertical = delta.y() / 120;
        const int horizontal = delta.x() / 120;
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (vertical != 0) zoomAtPoint(vertical, wheel->position().toPoint());
        } else if (wheel->modifiers() & Qt::ShiftModifier) {
            // Shift turns the wheel sideways; some systems already report it as horizontal.
            scrollByWheel(vertical != 0 ? vertical : horizontal, true);
        } else if (vertical != 0) {
            scrollByWheel(vertical, false);
        } else if (horizontal != 0) {
            scrollByWheel(horizontal, true);
        }
        wheel->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setViewOrigin(int32_t x, int32_t y) {
    EditorState& s = *state_;
    s.view.originX = clampedOrigin(s.view, x);
    s.view.originY = clampedOrigin(s.view, y);
    {
        const QSignalBlocker blockHorizontal(horizontalScrollBar);
        const QSignalBlocker blockVertical(verticalScrollBar);
        horizontalScrollBar->setValue(scrollPositionFor(s.view, s.view.originX));
        verticalScrollBar->setValue(scrollPositionFor(s.view, s.view.originY));
    }
    RedrawWorkSpace(s.workSpaceDrawing());
    refreshSurface();
}

void MainWindow::scrollByWheel(int notches, bool horizontal) {
    const ViewState& view = state_->view;
    const int32_t pixels = BoardLengthToPixels(view, kWheelScrollUnits) * notches;
    if (horizontal) {
        setViewOrigin(view.originX + pixels, view.originY);
    } else {
        setViewOrigin(view.originX, view.originY + pixels);
    }
}

void MainWindow::zoomAtPoint(int notches, QPoint at) {
    EditorState& s = *state_;
    const int16_t before = s.view.zoom;
    const int16_t boardX = PixelToBoardX(s.view, at.x());
    const int16_t boardY = PixelToBoardY(s.view, at.y());
    if (notches > 0) {
        if (before >= kMaxZoom) return;
        zoomIn();
    } else {
        if (before == -1) return;
        zoomOut();
    }
    // The origin that puts the same board point under the pointer again.
    const ViewState zoomed = s.view;
    const auto originFor = [&](int32_t pixel, int16_t board) {
        if (zoomed.halfSize()) return pixel - static_cast<int32_t>(static_cast<uint16_t>(board)) / 2;
        return pixel - zoomed.zoom * int32_t(board);
    };
    setViewOrigin(originFor(at.x(), boardX), originFor(at.y(), boardY));
    DrawRulers(s.surface, s.view);
    refreshSurface();
}

}  // namespace veltrona

#pragma once

// What the screen must show of the main window's work space and position strips: a fresh full
// redraw of the board with the decorations the pointer state calls for inverted over it. The
// screen is read back from the window's backing store (what was last painted there, partial
// updates included), never from the window's own picture.

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <string>

#include "editing/PointerTool.h"
#include "platform/ui/SurfaceWidgets.h"
#include "view/MainWindow.h"
#include "view/Renderer.h"

namespace veltrona::testing {

/// The surface widget's pixels as the window shows them, after the pending paints.
inline QImage grabbedSurface(MainWindow& form) {
    QApplication::processEvents();
    auto* surfaceWidget = form.findChild<SurfaceWidget*>();
    const QImage shot =
        surfaceWidget->screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = surfaceWidget->mapTo(&form, QPoint(0, 0));
    return shot.copy(QRect(origin, surfaceWidget->size()));
}

/// The same through QWidget::grab: the widgets paint themselves afresh into an image.
inline QImage renderedSurface(MainWindow& form) {
    QApplication::processEvents();
    auto* surfaceWidget = form.findChild<SurfaceWidget*>();
    return surfaceWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The reference picture: a new editor state with the window's board, view, settings,
/// components, selection and pointer, its work space redrawn in full and its decorations
/// marked from the pointer state; the strips are the window's own (they are redrawn only by
/// zoom commands). Returned composed, as the screen must show it.
inline QImage expectedSurface(MainWindow& form) {
    EditorState& s = form.state();
    auto fresh = std::make_unique<EditorState>();
    fresh->document = s.document;
    fresh->view = s.view;
    fresh->settings = s.settings;
    fresh->components = s.components;
    fresh->selection = s.selection;
    fresh->editing.pointer = s.editing.pointer;
    fresh->editing.tools = s.editing.tools;
    fresh->surface.setClientSize(s.surface.image.size());
    fresh->surface.setLayout(s.surface.layout);
    fresh->surface.image = s.surface.image.copy();
    RedrawWorkSpace(*fresh);
    // The redraw leaves the last component's shape loaded and restores the current one, as
    // the window's own redraws do.
    UpdateDecorationOverlay(*fresh);
    return fresh->surface.composed();
}

/// The first differing pixel of two images inside `area`, or an empty text.
inline std::string firstDifference(const QImage& shown, const QImage& expected, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                int count = 0;
                for (int yy = area.top(); yy <= area.bottom(); ++yy) {
                    for (int xx = area.left(); xx <= area.right(); ++xx) {
                        count += shown.pixel(xx, yy) != expected.pixel(xx, yy) ? 1 : 0;
                    }
                }
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " shows " +
                       QString::number(shown.pixel(x, y) & 0xFFFFFF, 16).toStdString() + " for " +
                       QString::number(expected.pixel(x, y) & 0xFFFFFF, 16).toStdString() + " (" +
                       std::to_string(count) + " pixels differ)";
            }
        }
    }
    return {};
}

/// Whether the screen shows, in the work space and both strips, exactly the fresh redraw with
/// the decorations of the pointer state; the reason when not.
inline std::string screenMismatch(MainWindow& form, const QImage& shown) {
    const QImage expected = expectedSurface(form);
    const SurfaceLayout& layout = form.state().surface.layout;
    for (const QRect& area : {layout.workSpace, layout.horzPos, layout.vertPos}) {
        const std::string difference = firstDifference(shown, expected, area.intersected(shown.rect()));
        if (!difference.empty()) return difference;
    }
    return {};
}

}  // namespace veltrona::testing

// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "platform/ui/SurfaceWidget.h"
#include "app/MainWindow.h"
#include "workspace/Renderer.h"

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

/// A new editor state with the window's board, view, settings, components, selection and
/// pointer, its surface the window's size and layout.
inline std::unique_ptr<EditorState> copiedState(MainWindow& form) {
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
    return fresh;
}

/// What the screen must show: the window's picture (which holds only what the renderer and the
/// placing routines drew) with the decorations of the pointer state, marked afresh on a new
/// overlay and composed over it.
inline QImage expectedSurface(MainWindow& form) {
    auto fresh = copiedState(form);
    fresh->surface.image = form.state().surface.image.copy();
    fresh->surface.workSpace.setPenWidth(form.state().surface.workSpace.penWidth());
    fresh->surface.workSpace.setPenStyle(form.state().surface.workSpace.penStyle());
    UpdateDecorationOverlay(fresh->decorationContext());
    return fresh->surface.composed();
}

/// A fresh full redraw of the work space from the window's board and view.
inline QImage freshRedraw(MainWindow& form) {
    auto fresh = copiedState(form);
    fresh->surface.image = form.state().surface.image.copy();
    RedrawWorkSpace(fresh->workSpaceDrawing());
    return fresh->surface.image;
}

/// The first differing pixel of two images inside `area` (colour bits only), or an empty text.
inline std::string firstDifference(const QImage& shown, const QImage& expected, const QRect& area) {
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    const QRect box = area.intersected(a.rect()).intersected(b.rect());
    const auto row = [](const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };
    const int left = box.left();
    const int right = box.right();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QRgb* ra = row(a, y);
        const QRgb* rb = row(b, y);
        for (int x = left; x <= right; ++x) {
            if (((ra[x] ^ rb[x]) & 0x00FFFFFFu) == 0) continue;
            int count = 0;
            for (int yy = box.top(); yy <= box.bottom(); ++yy) {
                for (int xx = left; xx <= right; ++xx) count += ((row(a, yy)[xx] ^ row(b, yy)[xx]) & 0x00FFFFFFu) != 0;
            }
            return "pixel " + std::to_string(x) + "," + std::to_string(y) + " shows " +
                   QString::number(ra[x] & 0xFFFFFF, 16).toStdString() + " for " +
                   QString::number(rb[x] & 0xFFFFFF, 16).toStdString() + " (" + std::to_string(count) +
                   " pixels differ)";
        }
    }
    return {};
}

/// Whether the screen shows, in the work space and both strips, exactly the window's picture
/// with the decorations of the pointer state; the reason when not.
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

namespace veltrona::testing {

/// How the window's picture (work space and both strips) differs from `before`; empty when it
/// is unchanged.
inline std::string pictureChange(MainWindow& form, const QImage& before) {
    const SurfaceLayout& layout = form.state().surface.layout;
    for (const QRect& area : {layout.workSpace, layout.horzPos, layout.vertPos}) {
        const std::string difference = firstDifference(form.state().surface.image, before, area);
        if (!difference.empty()) return difference;
    }
    return {};
}

/// Whether the window's picture of the work space is exactly a fresh full redraw; the reason
/// when not. It holds right after every command that redraws the whole work space.
inline std::string pictureMismatch(MainWindow& form) {
    return firstDifference(form.state().surface.image, freshRedraw(form), form.state().surface.layout.workSpace);
}

}  // namespace veltrona::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ScrollBar.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "platform/ui/WidgetPaint.h"

namespace veltrona {

ScrollBar::ScrollBar(const QString& name, Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

/// The colours of the classic look, from the widget's palette.
struct Colours {
    QColor face, light, dark, shadow, glyph, track;

    explicit Colours(const QWidget& widget) {
        const QPalette& p = widget.palette();
        face = p.color(QPalette::Button);
        light = p.color(QPalette::Light);
        dark = p.color(QPalette::Dark);
        shadow = p.color(QPalette::Shadow);
        glyph = widget.isEnabled() ? p.color(QPalette::ButtonText) : dark;
        // Halfway between the light and the face colour: the classic track's dither of the
        // two, as one colour.
        track = QColor((light.red() + face.red()) / 2, (light.green() + face.green()) / 2,
                       (light.blue() + face.blue()) / 2);
    }
};

/// Draws through one paint event's region.
class Drawing {
public:
    Drawing(WidgetPaint& paint, const QRegion& region) : paint_(paint), region_(region) {}

    void fill(const QRect& box, const QColor& colour) {
        if (!box.isEmpty()) FillParts(paint_, region_, box, colour);
    }

    /// A raised box: light along the top and left, a shadow line and a dark line inside it
    /// along the bottom and right, the face within.
    void raised(const QRect& box, const Colours& c) {
        if (box.width() < 3 || box.height() < 3) {
            fill(box, c.face);
            return;
        }
        fill(box.adjusted(1, 1, -2, -2), c.face);
        fill(QRect(box.left(), box.top(), box.width() - 1, 1), c.light);
        fill(QRect(box.left(), box.top() + 1, 1, box.height() - 2), c.light);
        fill(QRect(box.left(), box.bottom(), box.width(), 1), c.shadow);
        fill(QRect(box.right(), box.top(), 1, box.height() - 1), c.shadow);
        fill(QRect(box.left() + 1, box.bottom() - 1, box.width() - 2, 1), c.dark);
        fill(QRect(box.right() - 1, box.top() + 1, 1, box.height() - 3), c.dark);
    }

    /// A sunken box: a dark line all round, the face within.
    void sunken(const QRect& box, const Colours& c) {
        fill(box, c.dark);
        fill(box.adjusted(1, 1, -1, -1), c.face);
    }

    /// A filled triangle centred in `box`, pointing the way of `arrow`: rows (or columns)
    /// 1, 3, 5 ... pixels long from its tip, about a third of the box's smaller side deep.
    void triangle(const QRect& box, Qt::ArrowType arrow, const QColor& colour) {
        const int depth = std::max(1, (std::min(box.width(), box.height()) - 2) / 3);
        const int cx = box.left() + (box.width() - 1) / 2;
        const int cy = box.top() + (box.height() - 1) / 2;
        for (int k = 0; k < depth; ++k) {
            // Step k from the tip, `depth` steps in all, centred on the box's middle.
            const int along = k - depth / 2;
            switch (arrow) {
                case Qt::UpArrow:
                    fill(QRect(cx - k, cy + along, 2 * k + 1, 1), colour);
                    break;
                case Qt::DownArrow:
                    fill(QRect(cx - k, cy - along, 2 * k + 1, 1), colour);
                    break;
                case Qt::LeftArrow:
                    fill(QRect(cx + along, cy - k, 1, 2 * k + 1), colour);
                    break;
                default:
                    fill(QRect(cx - along, cy - k, 1, 2 * k + 1), colour);
                    break;
            }
        }
    }

private:
    WidgetPaint& paint_;
    const QRegion& region_;
};

}  // namespace

void ScrollBar::setHeld(QStyle::SubControl part, bool underPointer) {
    if (part == held_ && underPointer == heldUnderPointer_) return;
    held_ = part;
    heldUnderPointer_ = underPointer;
    update();
}

// The press is the toolkit's to handle; the part it holds is the one under the pointer, or the
// thumb once it is being dragged (a middle press moves the thumb to the pointer and drags it).
void ScrollBar::mousePressEvent(QMouseEvent* event) {
    QScrollBar::mousePressEvent(event);
    if (!event->isAccepted() || !(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return;
    if (isSliderDown()) {
        setHeld(QStyle::SC_ScrollBarSlider, true);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    setHeld(style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option,
                                           event->position().toPoint(), this),
            true);
}

void ScrollBar::mouseMoveEvent(QMouseEvent* event) {
    QScrollBar::mouseMoveEvent(event);
    if (held_ != QStyle::SC_None) setHeld(held_, part(held_).contains(event->position().toPoint()));
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton) setHeld(QStyle::SC_None, false);
}

void ScrollBar::changeEvent(QEvent* event) {
    QScrollBar::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) setHeld(QStyle::SC_None, false);
}

QRect ScrollBar::part(QStyle::SubControl control) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
}

void ScrollBar::paintEvent(QPaintEvent* event) {
    QPoint offset;
    WidgetPaint paint(this, redirected(&offset), offset, sharedPainter());
    Drawing drawing(paint, event->region());
    const Colours colours(*this);
    const auto pressed = [&](QStyle::SubControl control) {
        return held_ == control && heldUnderPointer_;
    };

    drawing.fill(rect(), colours.track);
    for (QStyle::SubControl page : {QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage}) {
        if (pressed(page)) drawing.fill(part(page), colours.dark);
    }
    const bool vertical = orientation() == Qt::Vertical;
    // A horizontal bar laid out right to left has its decreasing arrow on the right.
    const bool mirrored = !vertical && layoutDirection() == Qt::RightToLeft;
    const struct {
        QStyle::SubControl control;
        Qt::ArrowType arrow;
    } arrows[] = {{QStyle::SC_ScrollBarSubLine, vertical   ? Qt::UpArrow
                                                : mirrored ? Qt::RightArrow
                                                           : Qt::LeftArrow},
                  {QStyle::SC_ScrollBarAddLine, vertical   ? Qt::DownArrow
                                                : mirrored ? Qt::LeftArrow
                                                           : Qt::RightArrow}};
    for (const auto& [control, arrow] : arrows) {
        const QRect box = part(control);
        if (box.isEmpty()) continue;
        if (pressed(control)) {
            drawing.sunken(box, colours);
            drawing.triangle(box.translated(1, 1), arrow, colours.glyph);
        } else {
            drawing.raised(box, colours);
            drawing.triangle(box, arrow, colours.glyph);
        }
    }
    // No thumb while there is nowhere to scroll, as the classic scroll bar shows none.
    if (isEnabled() && maximum() > minimum())
        drawing.raised(part(QStyle::SC_ScrollBarSlider), colours);
}

}  // namespace veltrona

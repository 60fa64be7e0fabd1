// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DirectPresent.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <atomic>
#include <cstdlib>

namespace veltrona {

namespace {

std::atomic<uint64_t> presents{0};

/// Whether the server takes a 32-bit image's pixels as they are for the visual `id`: 24 colour
/// bits red, green, blue from the top, 32 bits a pixel, least significant byte first as in
/// this machine's memory.
bool takesPixelsAsTheyAre(xcb_connection_t* c, xcb_visualid_t id, uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup == nullptr || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) return false;
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth == depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
    }
    if (!thirtyTwoBits) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != id) continue;
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       v.data->red_mask == 0xFF0000u && v.data->green_mask == 0x00FF00u &&
                       v.data->blue_mask == 0x0000FFu;
            }
        }
    }
    return false;
}

/// Whether one of `widgets` (children of one parent), from the `from`th on, paints a pixel of
/// `area` (the parent's coordinates): a shown one with updates on (one with its updates off is
/// passed by in painting), where its mask, or else its box, lies.
bool paintsOver(const QObjectList& widgets, qsizetype from, const QRegion& area) {
    for (qsizetype i = from; i < widgets.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(widgets[i]);
        if (w == nullptr || w->isHidden() || !w->updatesEnabled() || w->isWindow()) continue;
        const QRegion mask = w->mask();
        if (mask.isEmpty() ? area.intersects(w->geometry())
                           : area.intersects(mask.translated(w->pos()))) {
            return true;
        }
    }
    return false;
}

/// Whether another widget of the window paints over `region` of `widget` (its coordinates):
/// one of its children, or a widget stacked above it or above one of its ancestors.
bool coveredInWindow(QWidget* widget, const QRegion& region) {
    if (paintsOver(widget->children(), 0, region)) return true;
    QRegion area = region;
    for (QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        const QObjectList& siblings = w->parentWidget()->children();
        if (paintsOver(siblings, siblings.indexOf(w) + 1, area)) return true;
    }
    return false;
}

/// What a window's direct presenting keeps: whether the server takes its pixels as they are,
/// the reply asked for after the last sending and the pixels sent since the last reply that
/// came. It watches the toolkit's own repaints of the window, after which the next present
/// waits for a round trip. A child of the window's widget, gone with it.
class PresentState final : public QObject {
public:
    PresentState(QWidget* window, xcb_connection_t* c) : QObject(window), connection_(c) {
        setObjectName(QStringLiteral("DirectPresentState"));
        window->installEventFilter(this);
        watchWindowHandle(window->windowHandle());
        const xcb_window_t id = xcb_window_t(window->winId());
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
        usable_ = attributes != nullptr && geometry != nullptr &&
                  takesPixelsAsTheyAre(c, attributes->visual, geometry->depth);
        std::free(attributes);
        std::free(geometry);
    }
    ~PresentState() override { forgetReply(); }
    PresentState(const PresentState&) = delete;
    PresentState& operator=(const PresentState&) = delete;

    bool usable() const { return usable_; }

    void watchWindowHandle(QWindow* handle) {
        if (handle == handle_) return;
        if (handle_) handle_->removeEventFilter(this);
        handle_ = handle;
        if (handle_) handle_->installEventFilter(this);
        unknownSent_ = true;
    }

    /// Waits, where it must, until the server has read every pixel of `area` (window
    /// coordinates) sent before.
    void beforeWriting(const QRegion& area) {
        if (unknownSent_) {
            // The toolkit has repainted since: a round trip covers whatever it sent.
            forgetReply();
            std::free(
                xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
            sent_ = QRegion();
            unknownSent_ = false;
            return;
        }
        if (reply_ == 0) return;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, reply_, &reply, &error) == 0) {
            if (!sent_.intersects(area)) return;  // still being read, but not these pixels
            reply = xcb_wait_for_reply(connection_, reply_, &error);
        }
        std::free(reply);
        std::free(error);
        reply_ = 0;
        sent_ = QRegion();
    }

    /// Notes `area` as sent and asks for the reply that tells when it has been read.
    void afterSending(const QRegion& area) {
        sent_ += area;
        // The newest reply comes after every request sent before it: one is enough.
        forgetReply();
        reply_ = xcb_get_input_focus(connection_).sequence;
        xcb_flush(connection_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The toolkit paints and sends a window's pixels while it handles these.
        switch (event->type()) {
            case QEvent::UpdateRequest:
            case QEvent::Expose:
            case QEvent::Paint:
                unknownSent_ = true;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void forgetReply() {
        if (reply_ != 0) xcb_discard_reply(connection_, reply_);
        reply_ = 0;
    }

    xcb_connection_t* connection_;
    QPointer<QWindow> handle_;
    bool usable_ = false;
    bool unknownSent_ = true;
    unsigned int reply_ = 0;
    QRegion sent_;
};

}  // namespace

bool PresentNow(QWidget* widget, const QRegion& region,
                const std::function<bool(WidgetPaint& paint)>& draw) {
    if (region.isEmpty()) return true;
    auto* x11 =
        qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return false;
    if (!widget->isVisible() || !widget->updatesEnabled()) return false;
    if ((region & widget->rect()) != region || coveredInWindow(widget, region)) return false;
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    QBackingStore* store = widget->backingStore();
    if (handle == nullptr || !handle->isExposed() || store == nullptr) return false;
    if (window->devicePixelRatioF() != 1.0 || store->size() != window->size()) return false;
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image || device->paintingActive()) {
        return false;
    }
    auto* state = window->findChild<PresentState*>(QStringLiteral("DirectPresentState"),
                                                   Qt::FindDirectChildrenOnly);
    if (state == nullptr) state = new PresentState(window, x11->connection());
    if (!state->usable()) return false;
    state->watchWindowHandle(handle);

    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    WidgetPaint paint(widget, device, -origin, nullptr);
    if (paint.target() == nullptr) return false;
    const QRegion area = region.translated(origin);
    if (!QRect(QPoint(0, 0), store->size()).contains(area.boundingRect())) return false;
    state->beforeWriting(area);
    if (!draw(paint)) return false;
    store->flush(area, handle, QPoint());
    state->afterSending(area);
    ++presents;
    return true;
}

uint64_t DirectPresentCount() {
    return presents.load();
}

}  // namespace veltrona

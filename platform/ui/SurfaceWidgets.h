#pragma once

#include <QFrame>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

namespace veltrona {

class WidgetPaint;

/// Shows a retained image as the widget's whole picture, with an overlay composed on it at
/// paint time: where the overlay (an image of the same size) is white, the image's pixel is
/// shown inverted; where it is black, as it is. `overlayMarked` holds every white pixel of the
/// overlay, so the parts outside it are copied as they are. An expose only composes the two
/// images; nothing is redrawn from the board for it. Pointer moves over the widget's own
/// background (outside its child controls) go to onMouseMove; size changes to onResize.
class SurfaceWidget final : public QWidget {
    Q_OBJECT

public:
    SurfaceWidget(const QImage& image, const QImage& overlay, const QRegion& overlayMarked,
                  QWidget* parent);

    /// Schedules the copy of the changed part of the image (image pixels are widget pixels)
    /// to the screen; all of it when the image has another size than at the last call.
    void showChanges(const QRegion& changed);
    const QImage& image() const noexcept { return image_; }
    const QImage& overlay() const noexcept { return overlay_; }
    const QRegion& overlayMarked() const noexcept { return overlayMarked_; }

    std::function<void()> onMouseMove;
    std::function<void()> onResize;

    /// Called by a frame on the surface when its lines move, change or are shown or hidden.
    void frameLinesChanged() noexcept { frameLinesKnown_ = false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QImage& image_;
    const QImage& overlay_;
    const QRegion& overlayMarked_;
    QSize shownSize_;  ///< The image's size at the last showChanges.
    /// The lines of the frames shown on the surface, in its coordinates, while known.
    std::vector<QRect> frameLines_;
    bool frameLinesKnown_ = false;
    const std::vector<QRect>& frameLines();
    /// Paints the region straight into the backing store and sends it to the screen, where it
    /// can; false (nothing done) otherwise.
    bool presentNow(const QRegion& region);
};

/// An area of the surface that passes its pointer events on: the work space and the two
/// position strips. It draws nothing: its parent's pixels show through it (over a
/// SurfaceWidget, the surface's pixels with the overlay composed). A press grabs the pointer,
/// so the moves and the release of a press that began here come here too, in this area's
/// coordinates. When the pointer leaves the area without a button held (for another control,
/// the menu or another window), onLeave is called.
class PointerArea final : public QWidget {
    Q_OBJECT

public:
    PointerArea(const QString& name, QWidget* parent);

    std::function<void(int x, int y)> onMove;
    std::function<void(Qt::MouseButton button, int x, int y)> onPress;
    std::function<void(Qt::MouseButton button, int x, int y)> onRelease;
    std::function<void()> onLeave;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

/// A sunken bevel: a frame (Box) or a separator line (HLine, VLine), drawn as plain one-pixel
/// lines in the shadow and light colours of the palette. Its mask is those lines, so the frame
/// around the work space is not repainted when the work space inside it changes.
class BevelFrame final : public QFrame {
    Q_OBJECT

public:
    BevelFrame(const QString& name, QFrame::Shape shape, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Tells the surface under the frame, if any, that its lines have changed.
    void noteLinesChanged();
    /// The one-pixel lines the frame is drawn as, in drawing order: shadow ones first.
    struct Lines {
        std::array<QRect, 4> boxes;
        int count = 0;
    };
    Lines lines() const;
};

/// A position read-out: a label whose caption changes at every pointer move. It paints its
/// background and one line of text itself, which costs far less than a general label's text
/// layout. A caption made only of digits, '.' and 'x' is set glyph by glyph from a table built
/// once for the font, without shaping the text again, when the font sets each pair of those
/// characters exactly as their separate glyphs and advances (no kerning, no ligature between
/// them): the pixels are then those the painter's text drawing gives. Where the backing store
/// is a plain 32-bit image, those glyphs are stamped into it from their pixels as the painter
/// draws each of them at each 64th of a pixel (drawn once, when every pair of them drawn side
/// by side shows the same pixels), instead of blending their coverage anew at every move.
class ReadOutLabel final : public QLabel {
    Q_OBJECT

public:
    ReadOutLabel(const QString& name, const QString& caption, QWidget* parent);

    /// The caption's width in pixels in the label's font, as its font metrics measure it.
    int captionWidth(const QString& caption) const;
    /// The caption on the screen: the label's text, or the newer one showCaption put there.
    QString caption() const { return presented_.isNull() ? text() : presented_; }
    /// Shows a new caption. One of the same length, set from the glyph stamps, is painted
    /// straight to the screen at once, and the label's text becomes it once the captions have
    /// stopped changing for a moment (no repaint of the label follows each change); any other
    /// is set as the label's text.
    void showCaption(const QString& caption);
    /// Sets the label's text at once (and drops a caption still to be taken as the text).
    void setText(const QString& caption);
    /// Whether captions of digits, '.' and 'x' are set from the glyph table in this font.
    bool setsGlyphsDirectly() const { return glyphs().usable; }
    /// Whether those captions are stamped from pixels kept for each glyph.
    bool stampsGlyphs() const { return glyphs().usable && glyphs_.stamped; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// How long the captions must stay unchanged before the last one presented becomes the
    /// label's text.
    static constexpr int kCatchUpMilliseconds = 100;
    QString presented_;  ///< A caption on the screen that is not the label's text yet, or null.
    QTimer catchUp_;
    /// Paints the caption straight to the screen from the glyph stamps; false where it cannot.
    bool presentCaption(const QString& caption);
    /// The caption's baseline: one line, left-aligned and centred in the height.
    int baseline() const;
    static constexpr char16_t kFirst = u'.';
    static constexpr char16_t kLast = u'x';
    /// A glyph's pixels drawn alone over the background, relative to its pen position on the
    /// baseline: each pixel it changes, with the colour it leaves.
    struct GlyphPixel {
        int16_t dx, dy;
        QRgb colour;
    };
    struct GlyphTable {
        bool built = false;
        bool usable = false;
        QRawFont font;
        std::array<quint32, kLast - kFirst + 1> glyph{};
        std::array<qreal, kLast - kFirst + 1> advance{};
        /// Whether captions are put together from `stamps` over `background`: advances in
        /// whole 64ths of a pixel, and glyphs that leave the same pixels side by side as each
        /// alone. A glyph whose pen lies f/64 of a pixel right of pixel x is stamps[c * 64 + f]
        /// from x.
        bool stamped = false;
        QRgb background = 0;
        std::array<int, kLast - kFirst + 1> advance64{};
        std::vector<std::vector<GlyphPixel>> stamps;
        /// The box of each stamp's pixels, relative to its pen's pixel on the baseline.
        std::vector<QRect> stampBoxes;
    };
    mutable GlyphTable glyphs_;
    const GlyphTable& glyphs() const;
    /// Whether the caption is made only of the characters the glyph table holds.
    bool inTable(const QString& caption) const;
    /// The glyph run of a caption made of the table's characters, from the pen at x = 0.
    static QGlyphRun glyphRun(const GlyphTable& table, QStringView caption);
    /// Draws the table's glyphs of each caption character alone, and keeps them as stamps when
    /// the text `check` drawn from them gives what its glyph run gives.
    void makeStamps(GlyphTable& table, const QString& check) const;
    /// Calls stamp(pen, pixels, box) for each glyph of the caption, in order: the pixel its pen
    /// position falls in, from the caption's start, the pixels its stamp sets there and their
    /// box.
    template <typename Stamp>
    static void forEachStamp(const GlyphTable& table, QStringView caption, Stamp stamp);
    /// Draws the caption from the stamps into the image the label is painted into where it is
    /// a plain 32-bit image holding every exposed pixel; false (nothing drawn) otherwise.
    bool drawStamps(WidgetPaint& paint, const QRegion& region, const QString& caption,
                    int baseline) const;
};

}  // namespace veltrona

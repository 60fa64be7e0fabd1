// SPDX-License-Identifier: GPL-3.0-or-later
// Text: the font and its pixels.
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "platform/FontFamily.h"
#include "platform/TextInk.h"
#include "platform/canvas/Shape.h"
#include "platform/canvas/Spans.h"

namespace veltrona {

using namespace canvas;

namespace {

constexpr i64 kMaxFontPixels = 8192;

/// How far beyond its cell a text's glyphs may reach: one cell height and one em.
i64 textMargin(i64 cellHeight, int fontPixels) {
    return cellHeight + fontPixels;
}

int pixelsForPoints(int points) {
    if (points <= 0) return 0;
    // Points at 96 pixels per inch, rounded to nearest as the Windows MulDiv does; capped,
    // since a zoomed size can be any int and the font engine needs a sane size.
    return static_cast<int>(std::min<i64>((i64(points) * 96 + 36) / 72, kMaxFontPixels));
}

}  // namespace

void Canvas::setFont(const QString& name, int pointSize, uint8_t styleBits) {
    fontName_ = name;
    fontPointSize_ = pointSize;
    fontStyle_ = styleBits;
    updateFont();
}

void Canvas::setFontColor(Color color) {
    fontColor_ = color;
    fontRgb_ = ResolveColor(color) | 0xFF000000u;
}

void Canvas::updateFont() {
    fontPixels_ = pixelsForPoints(fontPointSize_);
    fontBuilt_ = false;
}

const QFont& Canvas::font() const {
    if (fontBuilt_) return font_;
    // An empty name keeps the application's default family; a name cut short by the board
    // file finds the installed family it begins; any other name that is not installed is
    // replaced by the font matcher's choice (a real face, which renders glyphs).
    if (fontName_ != resolvedFontFor_) {
        resolvedFontFamily_ = InstalledFontFamily(fontName_);
        resolvedFontFor_ = fontName_;
    }
    QFont font;
    if (!fontName_.trimmed().isEmpty()) font.setFamily(resolvedFontFamily_);
    font.setPixelSize(std::max(fontPixels_, 1));
    font.setBold((fontStyle_ & 1) != 0);
    font.setItalic((fontStyle_ & 2) != 0);
    font.setUnderline((fontStyle_ & 4) != 0);
    font.setStrikeOut((fontStyle_ & 8) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    font_ = font;
    fontKey_ = font.key();
    fontBuilt_ = true;
    return font_;
}

QSize Canvas::textExtent(const QString& text) const {
    if (fontPixels_ <= 0 || text.isEmpty()) return QSize(0, 0);
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

QRect Canvas::textReach(int x, int y, const QString& text) const {
    if (fontPixels_ <= 0 || text.isEmpty()) return QRect();
    const QFontMetrics metrics(font());
    const i64 h = metrics.height();
    const i64 margin = textMargin(h, fontPixels_);
    constexpr i64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const i64 x0 = std::clamp<i64>(i64(x) - margin, lo, hi);
    const i64 y0 = std::clamp<i64>(i64(y) - margin, lo, hi);
    const i64 x1 = std::clamp<i64>(i64(x) + metrics.horizontalAdvance(text) + margin, lo, hi);
    const i64 y1 = std::clamp<i64>(i64(y) + h + margin, lo, hi);
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1 - 1), int(y1 - 1)));
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (fontPixels_ <= 0 || text.isEmpty() || marking_) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const QFont& textFont = font();
    const std::shared_ptr<const TextInk> ink = KeptTextInk(textFont, fontKey_, text);
    std::optional<QFontMetrics> metrics;
    if (ink == nullptr) metrics.emplace(textFont);
    const i64 w = ink != nullptr ? ink->width : metrics->horizontalAdvance(text);
    const i64 h = ink != nullptr ? ink->height : metrics->height();
    // Glyphs may overhang their cell (italics, accents); a margin of one cell height on every
    // side bounds what can reach the clip. Text entirely outside it is not drawn at all, which
    // also keeps the coordinates handed to QPainter small.
    const i64 margin = textMargin(h, fontPixels_);
    if (x + w + margin <= s.x0 || x - margin >= s.x1 || y + h + margin <= s.y0 ||
        y - margin >= s.y1) {
        return;
    }
    noteChanged(x - margin, y - margin, x + w + margin, y + h + margin);
    if (brushStyle_ == BrushStyle::Solid) {
        const Ink brush{false, brushRgb_};
        paintRegion(s, Shape(Box(x, y, x + w, y + h), false, 0), brush);
    }
    if (ink != nullptr) {
        // The runs are row by row: start at the first row inside the clip.
        const auto first = std::lower_bound(
            ink->runs.begin(), ink->runs.end(), s.y0 - y,
            [](const TextInk::Run& run, i64 row) { return run.y < row; });
        for (auto run = first; run != ink->runs.end(); ++run) {
            const i64 ry = y + i64(run->y);
            if (ry >= s.y1) break;
            const i64 xa = std::max(x + i64(run->x0), s.x0);
            const i64 xb = std::min(x + i64(run->x1), s.x1);
            if (xa < xb) fillPixels(s.row(ry) + s.ox + xa, xb - xa, fontRgb_);
        }
        return;
    }
    QPainter painter(image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(offset_);
    painter.setClipRect(QRect(int(s.x0), int(s.y0), int(s.x1 - s.x0), int(s.y1 - s.y0)));
    painter.setFont(textFont);
    painter.setPen(QColor::fromRgb(fontRgb_));
    painter.drawText(QPoint(x, y + metrics->ascent()), text);
}

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextInk.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace veltrona {
namespace {

/// The largest picture a text is drawn into to be kept (a 255-point text of a few words).
constexpr int64_t kMaxInkPixels = int64_t(6) << 20;
/// How many runs the store keeps in all before it starts again (about 24 MB).
constexpr size_t kMaxKeptRuns = size_t(2) << 20;

/// Draws `text` in white on black into a grey picture of `box` (in cell coordinates), as a
/// canvas draws it: no anti-aliasing, source over, the baseline `ascent` below the cell's top.
/// Without anti-aliasing a pixel is covered or not whatever the picture's format, and a byte a
/// pixel is a quarter of the memory to clear and to read back.
QImage drawInk(const QFont& font, const QString& text, int ascent, const QRect& box) {
    QImage image(box.size(), QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(-box.topLeft());
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(0xFFFFFFFFu));
    painter.drawText(QPoint(0, ascent), text);
    return image;
}

bool inkOnEdge(const QImage& image) {
    const int w = image.width(), h = image.height();
    const uchar* top = image.constScanLine(0);
    const uchar* bottom = image.constScanLine(h - 1);
    for (int x = 0; x < w; ++x) {
        if (top[x] != 0 || bottom[x] != 0) return true;
    }
    for (int y = 0; y < h; ++y) {
        const uchar* row = image.constScanLine(y);
        if (row[0] != 0 || row[w - 1] != 0) return true;
    }
    return false;
}

/// The first covered pixel of row[from, end), or end: eight pixels a step through the empty
/// stretches, which are most of a text's picture.
int nextInked(const uchar* row, int from, int end) {
    int x = from;
    while (x < end && (x & 7) != 0 && row[x] == 0) ++x;
    while (x + 8 <= end) {
        uint64_t eight;
        std::memcpy(&eight, row + x, 8);
        if (eight != 0) break;
        x += 8;
    }
    while (x < end && row[x] == 0) ++x;
    return x;
}

std::shared_ptr<const TextInk> measureAndDraw(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    auto ink = std::make_shared<TextInk>();
    ink->width = metrics.horizontalAdvance(text);
    ink->height = metrics.height();
    const int ascent = metrics.ascent();
    // The glyphs' outlines bound their pixels; a few pixels more allow for rounding. Should ink
    // still reach the picture's edge, it is drawn again with the margin a canvas allows a text
    // (a cell height and an em on every side), beyond which no text pixel is ever looked for.
    const int pad = 2 + font.pixelSize() / 8;
    QRect box = metrics.boundingRect(text).translated(0, ascent);
    box = box.united(QRect(0, 0, std::max(ink->width, 1), std::max(ink->height, 1)))
              .adjusted(-pad, -pad, pad, pad);
    QImage image;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (int64_t(box.width()) * box.height() > kMaxInkPixels) return nullptr;
        image = drawInk(font, text, ascent, box);
        if (!inkOnEdge(image)) break;
        const int margin = ink->height + font.pixelSize();
        box = QRect(-margin, -margin, ink->width + 2 * margin, ink->height + 2 * margin);
    }
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = nextInked(row, 0, w); x < w; x = nextInked(row, x, w)) {
            const int start = x;
            while (x < w && row[x] != 0) ++x;
            ink->runs.push_back({y + box.top(), start + box.left(), x + box.left()});
        }
    }
    return ink;
}

/// The texts drawn lately. Emptied whole when it holds too many runs: a board has few texts,
/// so a full store means the zoom or the texts changed and the old ones are not drawn again.
struct InkStore {
    struct Entry {
        std::shared_ptr<const TextInk> ink;  ///< nullptr: not drawn here, or too large to keep.
        bool drawn = false;                  ///< Whether the ink was drawn (asked for twice).
    };
    QHash<QString, Entry> entries;
    size_t runs = 0;
};

}  // namespace

std::shared_ptr<const TextInk> KeptTextInk(const QFont& font, const QString& fontKey,
                                           const QString& text) {
    thread_local InkStore store;
    QString key;
    key.reserve(fontKey.size() + 1 + text.size());
    key.append(fontKey).append(QChar(0)).append(text);
    const auto found = store.entries.find(key);
    if (found == store.entries.end()) {
        // A text seen once may never be drawn again (a zoom passed through, a text being
        // typed): the caller draws it itself, and it is drawn here when it comes back.
        if (store.runs + 1 > kMaxKeptRuns) {
            store.entries.clear();
            store.runs = 0;
        }
        store.entries.insert(key, {});
        ++store.runs;
        return nullptr;
    }
    if (found->drawn) return found->ink;
    found->ink = measureAndDraw(font, text);
    found->drawn = true;
    if (found->ink != nullptr) store.runs += found->ink->runs.size();
    std::shared_ptr<const TextInk> ink = found->ink;
    if (store.runs > kMaxKeptRuns) {
        store.entries.clear();
        store.runs = ink == nullptr ? 0 : ink->runs.size();
        store.entries.insert(key, {ink, true});
    }
    return ink;
}

}  // namespace veltrona

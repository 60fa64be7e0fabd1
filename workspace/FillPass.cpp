// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/FillPass.h"

#include <QPoint>
#include <array>
#include <vector>

#include "workspace/WorkSpaceDrawing.h"
#include "workspace/Renderer.h"
#include "workspace/ViewTransform.h"

namespace veltrona {
namespace {

/// Half the side of a fill's marker, as DrawFill draws it.
constexpr int kMarkerHalf = 2;

// Each fill's number is its label.
static_assert(kMaxFills <= Canvas::kMaxFillLabel);

}  // namespace

void DrawBoardFills(const WorkSpaceDrawing& drawing) {
    const BoardModel& board = drawing.board;
    Canvas& canvas = drawing.canvas;
    const Color fill = ColorFromRgb(ResolveColor(drawing.colors.fillColor));
    const Color track = ColorFromRgb(ResolveColor(drawing.colors.trackColor));
    // With the Fill colour the Track colour a flooded area is border from then on and a second
    // fill in it stops at once; a single fill has nothing to share. Both are drawn plainly.
    if (fill == track || board.fillCount < 2 || canvas.penMode() != PenMode::Copy) {
        for (int i = 1; i <= board.fillCount; ++i) {
            DrawFillEntry(drawing, i, board.isSelected(ObjectKind::Fill, i));
        }
        return;
    }

    // Each flood labels the whole area it paints with its fill's number. An area stays as it
    // was flooded, and so a later fill in it would paint only what was drawn into it since,
    // while no pixel on or next to its edge has changed from or to the Track colour: a marker
    // drawn over Track-coloured pixels opens the edge, so the areas it touches may have joined
    // others and are flooded again (labelled anew) by their next fill. A marker in the Track
    // colour could split areas: from then on every fill floods. dirty[j] holds the marker
    // outline pixels drawn into area j since it was last painted; stale[j] says area j may
    // have changed its shape.
    canvas.clearFillLabels();
    bool shared = true;
    std::vector<std::vector<QPoint>> dirty(size_t(board.fillCount) + 1);
    std::vector<bool> stale(size_t(board.fillCount) + 1, false);
    const bool markers = !drawing.view.halfSize();
    for (int i = 1; i <= board.fillCount; ++i) {
        const bool selected = board.isSelected(ObjectKind::Fill, i);
        const FillSeed& f = board.fills[i];
        const int x = BoardToPixelX(drawing.view, f.x);
        const int y = BoardToPixelY(drawing.view, f.y);
        const Color markerColor = selected ? kYellow : kSilver;
        // As DrawFill: the flood, then the marker.
        canvas.setPenColor(drawing.colors.fillColor);
        canvas.setBrushColor(drawing.colors.fillColor);
        canvas.setBrushStyle(BrushStyle::Solid);
        if (!selected) {
            const uint16_t label = shared ? canvas.fillLabel(x, y) : 0;
            if (label != 0 && !stale[label]) {
                // The area was flooded already and is all Fill colour but for these pixels.
                for (const QPoint& p : dirty[label]) {
                    canvas.setPixel(p.x(), p.y(), fill);
                    canvas.labelPixel(p.x(), p.y(), label);
                }
                dirty[label].clear();
            } else if (shared) {
                canvas.floodFill(x, y, drawing.colors.trackColor, uint16_t(i));
            } else {
                canvas.floodFill(x, y, drawing.colors.trackColor);
            }
        }
        canvas.setPenColor(markerColor);
        if (!markers) continue;
        canvas.setPenWidth(1);
        const int l = x - kMarkerHalf, t = y - kMarkerHalf;
        const int r = x + kMarkerHalf, b = y + kMarkerHalf;
        if (shared && ColorFromRgb(ResolveColor(markerColor)) == track) shared = false;
        // The labels of the marker's pixels, which drawing it takes from them.
        std::array<uint16_t, 4 * kMarkerHalf * kMarkerHalf> covered{};
        const auto coveredAt = [&](int px, int py) -> uint16_t& {
            return covered[size_t((py - t) * (r - l) + (px - l))];
        };
        if (shared) {
            // The marker covers [l, r) x [t, b): its one-pixel outline in the marker colour, the
            // inside in the Fill colour, neither of them the Track colour.
            bool opens = false;
            for (int py = t; py < b; ++py) {
                for (int px = l; px < r; ++px) {
                    if (canvas.pixel(px, py) == track) opens = true;
                    const bool outline = py == t || py == b - 1 || px == l || px == r - 1;
                    const uint16_t label = canvas.fillLabel(px, py);
                    coveredAt(px, py) = label;
                    if (outline && label != 0) dirty[label].emplace_back(px, py);
                }
            }
            if (opens) {
                // Every area next to an opened pixel has a pixel within one of the marker.
                for (int py = t - 1; py <= b; ++py) {
                    for (int px = l - 1; px <= r; ++px) stale[canvas.fillLabel(px, py)] = true;
                }
            }
        }
        canvas.rectangle(l, t, r, b);
        if (shared) {
            // The marker's pixels still belong to the areas they were painted in.
            for (int py = t; py < b; ++py) {
                for (int px = l; px < r; ++px) canvas.labelPixel(px, py, coveredAt(px, py));
            }
        }
    }
    canvas.clearFillLabels();
}

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The work spaces that the flood-fill figures fill, shared by our fills and the reference
// library's: each is a picture of two colours (the Board colour and the Track colour, which is
// the fills' border), the seeds to fill from and the colour to paint.

#include <QImage>
#include <QPoint>
#include <cstring>
#include <memory>
#include <vector>

#include "benchmarks/BenchSupport.h"
#include "workspace/Renderer.h"

namespace veltrona::bench {

enum class FillPattern {
    OpenArea,    ///< The cleared work space, one fill from its top-left pixel.
    Obstacles,   ///< Dense small obstacles over it, one fill from the same pixel.
    BusyCopper,  ///< The busy board's copper, each of its fills painted as the renderer does.
    BusyFills,   ///< The same fills painted in a colour other than the border's.
};

struct FillJob {
    std::unique_ptr<EditorState> state;
    std::vector<QPoint> seeds;  ///< In work-space pixels, filled in this order.
    Color paint = 0;
    Color border = 0;
};

/// Red obstacles over the cleared work space: staggered pads 6 pixels across every 12
/// pixels, with one-pixel strokes between some of them, leaving the area connected.
inline void DrawObstacles(EditorState& state) {
    ClearWorkSpace(state.workSpaceDrawing());
    Canvas& canvas = state.surface.workSpace;
    canvas.setPenColor(state.settings.colors.trackColor);
    canvas.setBrushColor(state.settings.colors.trackColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    for (int row = 0, y = 8; y < canvas.height(); ++row, y += 12) {
        for (int column = 0, x = 8 + (row % 2) * 6; x < canvas.width(); ++column, x += 12) {
            canvas.ellipse(x - 3, y - 3, x + 3, y + 3);
            if ((row + column) % 3 == 0) canvas.line(x + 4, y - 2, x + 8, y + 2);
        }
    }
}

inline FillJob MakeFillJob(FillPattern pattern) {
    FillJob job;
    const bool busy = pattern == FillPattern::BusyCopper || pattern == FillPattern::BusyFills;
    job.state = MakeDrawingState(busy);
    EditorState& state = *job.state;
    job.border = state.settings.colors.trackColor;
    job.paint = pattern == FillPattern::BusyFills ? kWorstCaseFillColor : state.settings.colors.fillColor;
    switch (pattern) {
        case FillPattern::OpenArea:
            ClearWorkSpace(state.workSpaceDrawing());
            job.seeds = {QPoint(1, 1)};
            break;
        case FillPattern::Obstacles:
            DrawObstacles(state);
            job.seeds = {QPoint(1, 1)};
            break;
        case FillPattern::BusyCopper:
        case FillPattern::BusyFills: {
            // Tracks, pads and vias, all in the Track colour (the default colours); the via
            // holes are in the Board colour.
            ClearWorkSpace(state.workSpaceDrawing());
            const BoardModel& board = state.document.board;
            for (int i = 1; i <= board.trackCount; ++i) DrawTrackEntry(state.workSpaceDrawing(), i, false);
            for (int i = 1; i <= board.padCount; ++i) DrawPadEntry(state.workSpaceDrawing(), i, false);
            for (int i = 1; i <= board.viaCount; ++i) DrawViaEntry(state.workSpaceDrawing(), i, false);
            for (int i = 1; i <= board.fillCount; ++i) {
                job.seeds.emplace_back(BoardToPixelX(state.view, board.fills[i].x),
                                       BoardToPixelY(state.view, board.fills[i].y));
            }
            break;
        }
    }
    return job;
}

/// Our fills of a job, as the renderer fills.
inline void FillWithCanvas(FillJob& job) {
    Canvas& canvas = job.state->surface.workSpace;
    canvas.setBrushColor(job.paint);
    canvas.setBrushStyle(BrushStyle::Solid);
    for (const QPoint& seed : job.seeds) canvas.floodFill(seed.x(), seed.y(), job.border);
}

/// The work space as it is now, put back before every run of a fill that changes it for good.
class SavedWorkSpace {
public:
    explicit SavedWorkSpace(EditorState& state)
        : image_(state.surface.image), saved_(image_.copy()) {}
    void restore() {
        std::memcpy(image_.bits(), saved_.constBits(), static_cast<size_t>(saved_.sizeInBytes()));
    }
    const QImage& saved() const { return saved_; }

private:
    QImage& image_;
    const QImage saved_;
};

}  // namespace veltrona::bench

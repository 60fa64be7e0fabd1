// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <variant>
#include <vector>

#include "model/BoardModel.h"

namespace veltrona {

struct WorkSpaceDrawing;

// What an edit did to the board, described for whoever shows it: the edits change the model
// and say what changed, and DrawBoardChange brings the work space's picture up to date.

/// Entry `index` of `kind` was appended (unselected) or had its selection flag set or cleared;
/// it is drawn as the full redraw draws it, selected or not as it was at that step.
struct EntryChange {
    ObjectKind kind = ObjectKind::Text;
    int index = 0;
    bool selected = false;
    friend bool operator==(const EntryChange&, const EntryChange&) = default;
};

/// Entries were moved, removed or renumbered anywhere in their tables: everything is drawn
/// anew.
struct WholeBoard {
    friend bool operator==(const WholeBoard&, const WholeBoard&) = default;
};

/// The board rectangle was `previous` and is now the board's own.
struct MovedBoardRect {
    BoardRect previous;
    friend bool operator==(const MovedBoardRect&, const MovedBoardRect&) = default;
};

/// The steps of one edit in the order it made them (a later step is drawn over an earlier
/// one); no step when the edit changed nothing.
struct BoardChange {
    using Step = std::variant<EntryChange, WholeBoard, MovedBoardRect>;
    std::vector<Step> steps;

    /// The change of one step.
    static BoardChange of(const Step& step) { return BoardChange{{step}}; }
    bool empty() const noexcept { return steps.empty(); }
    void add(const Step& step) { steps.push_back(step); }
    friend bool operator==(const BoardChange&, const BoardChange&) = default;
};

/// Draws the change's steps in their order on the work space, in the copying mode: an entry as
/// the full redraw draws it at the current zoom (a component whatever "Show components" says),
/// the whole board by RedrawWorkSpace, a moved board rectangle by erasing the old corner marks,
/// drawing the new ones and mending the grid. A component is drawn with its library's shape;
/// the current component is only read.
void DrawBoardChange(const WorkSpaceDrawing& drawing, const BoardChange& change);

}  // namespace veltrona

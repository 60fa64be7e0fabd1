// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture of the selection and block operation tests: a board drawn on a real work-space
// surface, with a small component library built in the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/components/ShapeDrawingTestSupport.h"
#include "workspace/Grid.h"
#include "app/EditorState.h"
#include "workspace/BoardChange.h"
#include "workspace/Renderer.h"

namespace veltrona::testing {

inline constexpr Color kForeign = 0x00123456;  ///< A colour nothing on the board is drawn in.

/// A board drawn on a work space of the designed size, at zoom 1 with origin 0 unless a test
/// changes the view. The library holds the components the test names; the current component
/// ("DIP 8" by default) is loaded from it and the work space is cleared.
class WorkSpaceBoardTest : public ::testing::Test {
protected:
    using Library = std::vector<std::pair<std::string, ShapeRecords>>;

    explicit WorkSpaceBoardTest(Library library) : library_(std::move(library)) {}

    void SetUp() override {
        state = std::make_unique<EditorState>();
        state->setDefaults();
        state->surface.setClientSize({639, 441});
        readLibrary(state->components.library, libraryFile(library_));
        ClearWorkSpace(state->workSpaceDrawing());
    }

    BoardModel& board() { return state->document.board; }
    Color at(int x, int y) { return state->surface.workSpace.pixel(x, y); }
    Color boardColor() { return drawnAs(state->settings.colors.boardColor); }
    /// Draws what an operation reported on the work space, as the main window does.
    void show(const BoardChange& change) { DrawBoardChange(state->workSpaceDrawing(), change); }

    std::unique_ptr<EditorState> state;

private:
    Library library_;
};

}  // namespace veltrona::testing

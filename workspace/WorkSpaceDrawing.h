// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "components/ComponentState.h"
#include "model/BoardModel.h"
#include "platform/Canvas.h"
#include "settings/DisplaySettings.h"
#include "workspace/ViewTransform.h"

namespace veltrona {

/// What drawing on the work space reads, and the canvas it draws on. Components are drawn
/// through the one shape buffer, so the component state is the one part it changes.
struct WorkSpaceDrawing {
    const BoardModel& board;
    const ViewState& view;
    const ColorSet& colors;
    const DisplaySwitches& display;
    ComponentState& components;
    Canvas& canvas;
};

}  // namespace veltrona

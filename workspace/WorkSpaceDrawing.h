// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "components/ComponentState.h"
#include "model/BoardModel.h"
#include "platform/Canvas.h"
#include "settings/DisplaySettings.h"
#include "workspace/ViewTransform.h"

namespace veltrona {

/// What drawing on the work space reads, and the canvas it draws on: everything but the
/// canvas is only read (a component is drawn with its library's shape, looked up by name).
struct WorkSpaceDrawing {
    const BoardModel& board;
    const ViewState& view;
    const ColorSet& colors;
    const DisplaySwitches& display;
    const ComponentState& components;  ///< Only read: drawing changes no component state.
    Canvas& canvas;
};

}  // namespace veltrona

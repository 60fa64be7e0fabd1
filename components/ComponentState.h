// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"
#include "model/ShortString.h"

namespace veltrona {

/// The component library and the one shape buffer drawn from it: the shape loaded last, the
/// orientation it is drawn in, the current component that placing uses, and the name picked
/// in the Select component dialog.
struct ComponentState {
    ComponentLibrary library;
    CompShape shape;
    ShapeOrientation drawOrientation;
    CurrentComponent current;
    ShortString<12> pickedName;  ///< The name picked last in the Select component dialog.
};

}  // namespace veltrona

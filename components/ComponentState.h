// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"
#include "model/ShortString.h"

namespace veltrona {

/// The component library, the current component that placing uses (a name and an
/// orientation; its shape is the library's), and the name picked in the Select component
/// dialog.
struct ComponentState {
    ComponentLibrary library;
    CurrentComponent current;
    ShortString<12> pickedName;  ///< The name picked last in the Select component dialog.
};

}  // namespace veltrona

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name of an object kind as the tests write their expected calls and changes.

#include <string>

#include "model/BoardModel.h"

namespace veltrona::testing {

/// "text", "component", "track", "pad", "via" or "fill".
inline std::string kindText(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Text:
            return "text";
        case ObjectKind::Component:
            return "component";
        case ObjectKind::Track:
            return "track";
        case ObjectKind::Pad:
            return "pad";
        case ObjectKind::Via:
            return "via";
        case ObjectKind::Fill:
            return "fill";
    }
    return "?";
}

}  // namespace veltrona::testing

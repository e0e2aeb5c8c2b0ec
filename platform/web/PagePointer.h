// Pointer actions as the page's script numbers them (0 down, 1 move, 2 up, 3 cancel); anything else
// is a release, so a stray number never leaves a pointer held.
#pragma once

#include "platform/ui/EventSystem.h"

namespace bb {

inline PointerAction PointerActionFrom(int action) {
    switch (action) {
    case 0:
        return PointerAction::Down;
    case 1:
        return PointerAction::Move;
    case 3:
        return PointerAction::Cancel;
    default:
        return PointerAction::Up;
    }
}

} // namespace bb

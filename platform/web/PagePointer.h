// Pointer actions as the page's script numbers them (0 down, 1 move, 2 up); anything else is a
// release, so a stray number never leaves a pointer held.
#pragma once

#include "platform/ui/EventSystem.h"

namespace bb {

inline PointerAction PointerActionFrom(int action) {
    return action == 0 ? PointerAction::Down : (action == 1 ? PointerAction::Move : PointerAction::Up);
}

} // namespace bb

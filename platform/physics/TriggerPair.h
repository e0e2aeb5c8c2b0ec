// A ball overlapping a trigger, remembered from one step to the next so the enter is raised once.
#pragma once

#include <cstdint>

namespace bb::phys {

struct TriggerPair {
    uint32_t ballBody = 0; ///< the step keeps pairs sorted by it
    uint32_t ballCollider = 0;
    uint32_t ballEpoch = 0;
    uint32_t trigger = 0; ///< collider index of the static shape
    uint32_t triggerEpoch = 0;
};

} // namespace bb::phys

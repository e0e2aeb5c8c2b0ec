#pragma once

#include <cstdint>

namespace bb::phys {

/// Counters for tests, the benchmark and the debug view. Per step unless it says otherwise.
struct WorldStats {
    uint32_t balls = 0;           ///< dynamic bodies stepped
    uint32_t bounces = 0;         ///< equals the number of ContactExit events
    uint32_t triggerEnters = 0;   ///< equals the number of TriggerEnter events
    uint32_t bounceLimitHits = 0; ///< balls that used up maxBouncesPerStep and stopped early
    uint32_t pushOuts = 0;        ///< balls moved out of a shape placed or enabled onto them
    uint32_t trapped = 0;         ///< balls with no free spot near them (left where they are)
    uint32_t gridRebuilds = 0;    ///< 0 or 1: static shapes changed since the previous step
    /// Since construction: times a buffer reserved from WorldConfig had to grow inside Step.
    /// Stays 0 while the configured capacities hold; the allocation checks read it.
    uint64_t bufferGrowths = 0;
};

} // namespace bb::phys

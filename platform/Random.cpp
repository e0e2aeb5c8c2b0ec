#include "platform/Random.h"

#include <algorithm>

namespace bb {

void Random::Seed(uint64_t seed) {
    rng_.seed(seed, 0x5eed5eedULL);
}

int32_t Random::Range(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo));
    // pcg32's bounded draw rejects the biased tail, so every value is equally likely.
    uint32_t offset = rng_(span);
    return static_cast<int32_t>(static_cast<int64_t>(lo) + offset);
}

float Random::Range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    double t = static_cast<double>(rng_()) / 4294967295.0; // 0 and 1 both reachable
    double v = static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * t;
    return std::clamp(static_cast<float>(v), lo, hi);
}

} // namespace bb

#include "platform/Random.h"

#include "platform/Assert.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace bb {

uint64_t Random::FreshSeed() {
    // The clock is mixed in because random_device may be a fixed sequence on some libraries. Kept to
    // 32 bits: the seed is shown to the player to type back in as --seed.
    std::random_device device;
    uint64_t entropy = (static_cast<uint64_t>(device()) << 32) ^ device();
    entropy ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    entropy ^= static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    pcg32 mix(entropy);
    return mix();
}

void Random::Seed(uint64_t seed) {
    rng_.seed(seed, 0x5eed5eedULL);
}

int32_t Random::Range(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo));
    // pcg32's bounded draw rejects the biased tail, so every value is equally likely.
    return MapWhole(lo, hi, rng_(span));
}

float Random::Range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    return MapReal(lo, hi, rng_());
}

int32_t Random::MapWhole(int32_t lo, int32_t hi, uint32_t offset) {
    if (hi <= lo) return lo;
    BB_ASSERT(static_cast<int64_t>(offset) < static_cast<int64_t>(hi) - static_cast<int64_t>(lo),
              "a bounded draw lies below the span");
    return static_cast<int32_t>(static_cast<int64_t>(lo) + offset);
}

float Random::MapReal(float lo, float hi, uint32_t raw) {
    if (!(hi > lo)) return lo;
    double t = static_cast<double>(raw) / 4294967295.0; // 0 and 1 both reachable
    double v = static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * t;
    return std::clamp(static_cast<float>(v), lo, hi);
}

} // namespace bb

namespace bb {

bool Random::SetState(State s) {
    if ((s.increment & 1u) == 0) return false;
    rng_.SetRaw(s.state, s.increment);
    return true;
}

} // namespace bb

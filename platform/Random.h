// The seeded generator of a game world, with the game's range rules.
//
// Whole numbers: uniform from the lower bound up to but excluding the upper one.
// Reals: uniform with both bounds included. The mapping is our own so that the same seed gives the
// same draws with every standard library.
#pragma once

#include <cstdint>

#include <pcg_random.hpp>

namespace bb {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    /// A seed from the system's entropy source, for a run nobody gave a seed (a player's launch).
    /// Its draws still come from the seeded generator, so the run replays with that seed.
    static uint64_t FreshSeed();

    void Seed(uint64_t seed);
    /// lo..hi-1; returns lo when hi <= lo.
    int32_t Range(int32_t lo, int32_t hi);
    /// lo..hi, both included; returns lo when hi <= lo.
    float Range(float lo, float hi);
    /// 0..1, both included.
    float Value() { return Range(0.0f, 1.0f); }

    /// The range mapping on its own, so both ends can be checked without hoping for a draw:
    /// `offset` is a bounded draw below hi - lo, `raw` a full 32-bit draw (0 maps to lo, the largest
    /// value to hi).
    static int32_t MapWhole(int32_t lo, int32_t hi, uint32_t offset);
    static float MapReal(float lo, float hi, uint32_t raw);

private:
    pcg32 rng_;
};

} // namespace bb

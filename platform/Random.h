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

    /// The generator's whole state, so a kept run draws on exactly where it was.
    struct State {
        uint64_t state = 0;
        /// Always odd.
        uint64_t increment = 1;
    };
    State GetState() const { return State{rng_.RawState(), rng_.RawIncrement()}; }
    /// False, leaving the generator as it was, for an even increment (no state GetState gives).
    bool SetState(State s);

    /// The range mapping on its own, so both ends can be checked without hoping for a draw:
    /// `offset` is a bounded draw below hi - lo, `raw` a full 32-bit draw (0 maps to lo, the largest
    /// value to hi).
    static int32_t MapWhole(int32_t lo, int32_t hi, uint32_t offset);
    static float MapReal(float lo, float hi, uint32_t raw);

private:
    /// pcg32 with its state word in reach.
    class Generator : public pcg32 {
    public:
        using pcg32::pcg32;
        uint64_t RawState() const { return state_; }
        uint64_t RawIncrement() const { return this->inc_; }
        void SetRaw(uint64_t state, uint64_t increment) {
            state_ = state;
            this->inc_ = increment;
        }
    };
    Generator rng_;
};

} // namespace bb

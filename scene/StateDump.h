// The whole game state as JSON, with the game's own field names. Used by `dump`, --dump-state and
// tests. The same seed, script and saved data give the same bytes.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace bb {

class Engine;

nlohmann::ordered_json DumpState(Engine& engine);

/// The hash of the state that a kept run must come back to (the run's check): the clock, the saved
/// progress, the run, the field, the volley with every ball in flight (where it is and how fast it
/// goes), the popups and the ad on screen. Not what a new launch does not play again (the sounds,
/// haptics, log and analytics of the launch so far, the banner, which loads on its own clock), nor
/// the buttons, whose looks follow the rest. Allocates nothing.
uint64_t RunCheckHash(Engine& engine);

/// A float as the shortest decimal that reads back as the same float ("0.41", not 0.4099999964).
double JsonFloat(float value);

} // namespace bb

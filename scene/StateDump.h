// The whole game state as JSON, with the game's own field names. Used by `dump`, --dump-state and
// tests. The same seed, script and saved data give the same bytes.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace bb {

class Engine;

nlohmann::ordered_json DumpState(Engine& engine);

/// The part of the state that a kept run must come back to, as text (the run's check): the dump
/// without what a new launch does not play again (the sounds, haptics, log and analytics of the
/// launch so far, the banner, which loads on its own clock), the buttons, whose looks follow the
/// rest, and the offers of a reward selection that is closed, which are drawn anew when it opens.
std::string RunCheckState(Engine& engine);

/// A float as the shortest decimal that reads back as the same float ("0.41", not 0.4099999964).
double JsonFloat(float value);

} // namespace bb

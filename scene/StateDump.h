// The whole game state as JSON, with the game's own field names. Used by `dump`, --dump-state and
// tests. The same seed, script and saved data give the same bytes.
#pragma once

#include <nlohmann/json.hpp>

namespace bb {

class Engine;

nlohmann::ordered_json DumpState(Engine& engine);

/// A float as the shortest decimal that reads back as the same float ("0.41", not 0.4099999964).
double JsonFloat(float value);

} // namespace bb

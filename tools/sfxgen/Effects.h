// The game's sound effects as recipes for the synthesis kit: the build writes them as WAV files
// for the native game, the web page makes them in memory (sounds cost it no download), each when
// it is first needed or between frames after the first; a recipe says its length without making it.
#pragma once

#include <cstddef>
#include <vector>

#include "Synth.h"

namespace sfx {

struct Effect {
    const char* name;
    Buffer sound;
};

struct Recipe {
    const char* name;
    /// The length in samples: as long as the effect made.
    size_t samples;
    Buffer (*make)();
};

/// Every effect's recipe, in a fixed order.
const std::vector<Recipe>& Recipes();
/// The effect of a recipe, finished (scaled and faded).
Buffer Make(const Recipe& recipe);
/// Every effect, finished, in the recipes' order.
std::vector<Effect> MakeEffects();

} // namespace sfx

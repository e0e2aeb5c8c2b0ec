// The game's sound effects as recipes for the synthesis kit: the build writes them as WAV files
// for the native game, the web page makes them in memory at start (sounds cost it no download).
#pragma once

#include <vector>

#include "Synth.h"

namespace sfx {

struct Effect {
    const char* name;
    Buffer sound;
};

/// Every effect, finished (scaled and faded), in a fixed order.
std::vector<Effect> MakeEffects();

} // namespace sfx

// The page's sound effects, made from the build's recipes when first needed: a clip the sound
// manager loads at start has its name and length only, and its samples are made the first time it
// plays, or before that between frames after the first (MakeNextPageSound), so the first frame
// does not wait for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bb {

/// The samples of the effect `name`, made now if they are not yet; null when there is no such effect.
const std::vector<int16_t>* PageClipSamples(const std::string& name);
/// Makes the next effect not made yet; false once every one is made.
bool MakeNextPageSound();

} // namespace bb

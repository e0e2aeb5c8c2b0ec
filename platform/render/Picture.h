// A picture the drawing backends can draw: pixels in memory (0xAARRGGBB, straight alpha) with an id
// and a version, so a backend that keeps its own copy (a GPU texture) knows when to upload again.
#pragma once

#include <cstdint>

#include "platform/render/RgbaImage.h"

namespace bb {

struct Picture {
    RgbaImage image;
    /// Unique for the process's lifetime; never reused, so a stale copy is never mistaken for it.
    uint64_t id = 0;
    /// Bumped whenever the pixels change.
    uint32_t version = 0;
    /// Every row one colour (a horizontal bar) or every column one colour (an upright one): drawn
    /// stretched, such a picture needs one sample per row or column instead of one per pixel.
    bool rowsUniform = false;
    bool columnsUniform = false;

    /// Gives a new picture its id, counts a new version and works out its uniform rows and columns;
    /// call after every painting.
    void Seal();
};

} // namespace bb

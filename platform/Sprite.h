// A picture the renderer can draw, by name. The art itself is made by the drawing backend at start-up;
// game code and the scene only pass sprites around.
#pragma once

#include <string>

#include "platform/Vec2.h"

namespace bb {

struct Sprite {
    std::string name;
    /// Natural size in canvas units (interface) or world units (scene).
    Vec2 size{1.0f, 1.0f};
};

} // namespace bb

// The frame a game is laid out in. The engine knows no game's numbers: the scene that owns them
// hands them down when the engine is made, and the interface toolkit, physics and drawing read
// them from here.
#pragma once

#include "platform/Vec2.h"

namespace bb {

struct Stage {
    /// The interface's reference area in canvas units (origin top left, y downward). Its aspect is
    /// the game area's aspect on every screen.
    Vec2 canvasSize;
    /// World units from the bottom of the game area to its top; the camera is centred on the origin.
    float worldHeight = 1.0f;
    /// The area the physics broad phase covers; shapes outside still work, only slower.
    Vec2 physicsMin;
    Vec2 physicsMax;
};

} // namespace bb

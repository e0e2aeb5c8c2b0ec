// Where the game sits on the screen: the largest area of the stage's canvas aspect that fits,
// centred, never stretched, and the mappings of world and canvas points into it.
//
// World camera: orthographic, centred on the origin, the stage's world height from the bottom of
// the game area to its top. Canvas: the stage's reference units over the game area, origin top
// left, y downward.
#pragma once

#include "platform/Rect.h"
#include "platform/Stage.h"
#include "platform/Vec2.h"

namespace bb {

struct Viewport {
    int screenWidth = 0;
    int screenHeight = 0;
    /// The game area in screen pixels.
    Rect area;
    /// Screen pixels per world unit.
    float pixelsPerUnit = 1.0f;
    /// Screen pixels per canvas unit.
    float canvasScale = 1.0f;

    static Viewport Fit(int width, int height, const Stage& stage);

    Vec2 WorldToScreen(Vec2 world) const {
        return {area.x + area.width * 0.5f + world.x * pixelsPerUnit,
                area.y + area.height * 0.5f - world.y * pixelsPerUnit};
    }
    Vec2 CanvasToScreen(Vec2 canvas) const {
        return {area.x + canvas.x * canvasScale, area.y + canvas.y * canvasScale};
    }
    Vec2 ScreenToCanvas(Vec2 screen) const {
        return {(screen.x - area.x) / canvasScale, (screen.y - area.y) / canvasScale};
    }
    Rect CanvasToScreen(Rect r) const {
        Vec2 p = CanvasToScreen(r.Min());
        return {p.x, p.y, r.width * canvasScale, r.height * canvasScale};
    }
};

} // namespace bb

#include "platform/render/Viewport.h"

namespace bb {

Viewport Viewport::Fit(int width, int height, const Stage& stage) {
    Viewport v;
    v.screenWidth = width;
    v.screenHeight = height;
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    // The canvas's aspect, whole and centred: bars left and right on a wider screen, top and bottom
    // on a taller one.
    const Vec2 canvas = stage.canvasSize;
    float areaW = w;
    float areaH = w * canvas.y / canvas.x;
    if (areaH > h) {
        areaH = h;
        areaW = h * canvas.x / canvas.y;
    }
    v.area = {(w - areaW) * 0.5f, (h - areaH) * 0.5f, areaW, areaH};
    v.pixelsPerUnit = areaH / stage.worldHeight;
    v.canvasScale = areaW / canvas.x;
    return v;
}

} // namespace bb

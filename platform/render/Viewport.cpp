#include "platform/render/Viewport.h"

namespace bb {

Viewport Viewport::Fit(int width, int height) {
    Viewport v;
    v.screenWidth = width;
    v.screenHeight = height;
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    // 9:16, whole and centred: bars left and right on a wide screen, top and bottom on a tall one.
    float areaW = w;
    float areaH = w * kCanvasHeight / kCanvasWidth;
    if (areaH > h) {
        areaH = h;
        areaW = h * kCanvasWidth / kCanvasHeight;
    }
    v.area = {(w - areaW) * 0.5f, (h - areaH) * 0.5f, areaW, areaH};
    v.pixelsPerUnit = areaH / kWorldHeight;
    v.canvasScale = areaW / kCanvasWidth;
    return v;
}

} // namespace bb

/*
 * Turns the display's usable area and a remembered size into the box the window opens with, using
 * arithmetic alone and no window system.
 */
#include "platform/window/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {
ScreenBox Centred(const ScreenBox& usable, int width, int height) {
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}
} // namespace

int WindowMargin(const ScreenBox& usable) {
    return std::max(32, usable.height / 20);
}

// Fits by height first, then by width if that is too wide. A 1920 x 1040 area at 9:16 has margin
// 52 and room 936 high; the width 526.5 becomes 526, giving 526 x 936 at (697, 52).
ScreenBox FirstWindow(const ScreenBox& usable, Vec2 aspect) {
    const int margin = WindowMargin(usable);
    const double roomW = std::max(1, usable.width - 2 * margin);
    const double roomH = std::max(1, usable.height - 2 * margin);
    const double ratio = static_cast<double>(aspect.x) / static_cast<double>(aspect.y);
    // Rounded down, so the window never grows past the room it was fitted to.
    double h = roomH;
    double w = h * ratio;
    if (w > roomW) {
        w = roomW;
        h = w / ratio;
    }
    const int width = std::max(1, static_cast<int>(std::floor(w)));
    const int height = std::max(1, static_cast<int>(std::floor(h)));
    return Centred(usable, width, height);
}

ScreenBox PlaceWindow(const ScreenBox& usable, Vec2 aspect, const WindowPlacement& remembered) {
    // The margin is not asked of a remembered window: it may fill the usable area exactly.
    const bool fits = remembered.width > 0 && remembered.height > 0 && remembered.width <= usable.width &&
                      remembered.height <= usable.height;
    if (!fits) return FirstWindow(usable, aspect);
    return Centred(usable, remembered.width, remembered.height);
}

} // namespace bb

// Where and how big the window opens: the player's last window when it still fits the display,
// else the largest window of the game's aspect that fits the display's usable area (the screen
// less panels and docks) with a margin, so the title bar and the whole field are on screen.
#pragma once

#include "platform/Vec2.h"

namespace bb {

/// Whole points (window coordinates, not drawable pixels).
struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenBox&) const = default;
};

struct WindowPlacement {
    /// The window's size when not full screen.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

/// The margin kept free on every side of a first window: a twentieth of the usable height, at least
/// 32 points (room for a title bar).
int WindowMargin(const ScreenBox& usable);

/// The largest size of `aspect` (width : height) inside `usable` less the margin, centred in it.
/// Never smaller than 1 x 1.
ScreenBox FirstWindow(const ScreenBox& usable, Vec2 aspect);

/// `remembered`, centred in `usable`, when its size fits there whole; else FirstWindow. A remembered
/// size of 0 (none kept) always gives FirstWindow.
ScreenBox PlaceWindow(const ScreenBox& usable, Vec2 aspect, const WindowPlacement& remembered);

} // namespace bb

// The game in the browser: the session with the page's services and store, drawn by the scene
// drawer into WebGL, driven by the browser's animation frames.
//
// Frames: the browser calls AnimationFrame once per screen refresh. The page runs the game frames
// that came due since the last refresh (RefreshPacer), each exactly 1/60 s as in the window and
// headless, so the game keeps real time on any screen, a faster screen does not speed it up, and a
// run played in the page replays to the bit after a reload; a refresh runs a few at most, so a
// machine too slow for the game slows it instead of falling behind. A hidden tab pauses the game,
// and the first frame after its resume is one frame, whatever the gap. Paused (the test page), the
// page runs frames only when told, each exactly 1/60 s as headless.
//
// Main thread only (the browser's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "platform/RefreshPacer.h"
#include "platform/render/SceneDrawer.h"
#include "platform/ui/EventSystem.h"
#include "platform/web/PageServices.h"
#include "platform/web/WebGlRenderer.h"

namespace bb {

class Page {
public:
    /// Canvas pixels of the drawing buffer: `width` x `height`. `paused`: no frame runs until Step
    /// or Resume (the test page, whose frames must be a replay's). `settings`: the text of a settings
    /// file to play with (the test page's replays of native runs); none gives the defaults.
    Page(uint64_t seed, int width, int height, bool paused,
         std::optional<std::string> settings = std::nullopt);

    void Start();
    /// The browser's animation frame at `ms` (its clock). Always true: the loop goes on.
    bool AnimationFrame(double ms);
    /// The drawing buffer became `width` x `height` pixels.
    void Resize(int width, int height);
    /// A pointer event at drawing-buffer pixels (`x`, `y`), mapped to the canvas as natively.
    void Pointer(PointerAction action, float x, float y, int id);

    /// The tab hidden or left, and shown again: the session's Background and Foreground, as the
    /// native window's focus and a script's `background` and `foreground`.
    void Background();
    void Foreground();

    /// Stops the real-time loop and runs `frames` headless frames. Returns the frames run so far.
    /// Of the frames run while stopped only the last is drawn, by Present.
    uint64_t Step(int frames);
    /// Draws the last frame run while stopped, if it is not drawn yet: a test reads the canvas
    /// after each step it asks for, never between the frames of one.
    void Present();
    void Resume();

    GameSession& game() { return game_; }
    const Viewport& viewport() const { return drawer_.viewport(); }
    const SceneDrawer& drawer() const { return drawer_; }

private:
    void Show();

    PageServices services_;
    GameSession game_;
    SceneDrawer drawer_;
    WebGlRenderer gl_;
    int width_;
    int height_;
    bool paused_;
    bool shown_ = false;
    /// False for the frames of a refresh before its last: those are neither drawn nor shown.
    bool showing_ = true;
    bool soundsMade_ = false;
    /// A frame run while stopped that is not drawn yet (Present).
    bool drawPending_ = false;
    RefreshPacer pacer_;
};

} // namespace bb

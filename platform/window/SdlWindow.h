// The game's window on SDL2: portrait, resizable, high-DPI aware, F11 for full screen, F2 and F3
// passed on as toggles (frame-time overlay, physics debug view). Its renderer is the GPU's with
// vsync when there is one (a GpuRenderer draws the frame's list straight into it). Without a GPU,
// or with a GPU driver that rasterises on the processor, there is no renderer: the frame our
// blitter drew off-screen is copied into the window's pixels. It turns mouse and touch
// into pointer events in canvas units.
//
// Full screen (F11) changes one at a time: a press while a change is under way is remembered, so
// presses in quick succession end in the state their count says, with at most one change applied
// every kFullscreenSettleMs, never one per press stacked in a frame.
//
// Pointer ids: the mouse is 0, each finger gets the smallest free id from 1 while it is down. The
// mouse events SDL makes up from touches, and the touches it makes up from the mouse, are dropped,
// so one finger never gives two presses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vec2.h"
#include "platform/window/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace bb {

class EventSystem;
struct Viewport;

/// How the window opens.
struct WindowRequest {
    /// A fixed size in points (automated runs, whose frames must match headless ones), or 0 x 0 to
    /// place it on the display (PlaceWindow).
    int width = 0;
    int height = 0;
    /// Width : height of a placed window.
    Vec2 aspect{9.0f, 16.0f};
    /// The player's last window; 0 x 0 when none is kept. Its full-screen choice is taken too.
    WindowPlacement remembered;
};

class SdlWindow {
public:
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens the window as asked, or returns null with `error` set: no display, no video driver, or
    /// no renderer.
    static std::unique_ptr<SdlWindow> Open(const char* title, const WindowRequest& request,
                                           std::string& error);

    /// Handles every pending event; pointer events go to `events` mapped through `viewport`.
    /// Returns false once the window has been asked to close.
    bool PollEvents(EventSystem& events, const Viewport& viewport);
    /// Size of the drawing area in pixels (larger than the window on a high-DPI screen).
    void DrawableSize(int& width, int& height) const;
    /// Shows `frame` (a surface of the drawable size) in the window.
    void Present(SDL_Surface* frame);
    /// Shows what has been drawn into the window's renderer.
    void PresentDrawn();
    /// The window's renderer, for a GpuRenderer to draw with; null when the window shows our
    /// blitter's frames.
    SDL_Renderer* renderer() const { return renderer_; }
    /// True when the renderer is the GPU's (textures, vsync); false for SDL's software one.
    bool accelerated() const;
    std::string rendererName() const;
    /// Asks for the other full-screen state than the one last asked for; applied at once unless a
    /// change is under way, else as soon as it has settled (by PollEvents).
    void ToggleFullscreen();
    bool fullscreen() const;
    bool closed() const { return closed_; }
    /// The size the window has when not full screen, and whether it is full screen now: what the
    /// next launch opens with.
    WindowPlacement Placement() const;
    /// The window's position and size in points, and the usable area of its display.
    ScreenBox Box() const;
    ScreenBox UsableArea() const;
    /// True once for every press of F3 (the physics debug view) since the last call.
    bool TakeDebugToggle() {
        bool t = debugToggle_;
        debugToggle_ = false;
        return t;
    }
    /// True once for every press of F2 (the frame-time overlay) since the last call.
    bool TakeFrameTimeToggle() {
        bool t = frameTimeToggle_;
        frameTimeToggle_ = false;
        return t;
    }

    /// True once for every press of Escape or P (pause or resume) since the last call.
    bool TakePauseKey() {
        bool t = pauseKey_;
        pauseKey_ = false;
        return t;
    }
    /// True once when the window lost the focus, or was minimised or hidden, since the last call.
    bool TakeFocusLost() {
        bool t = focusLost_;
        focusLost_ = false;
        return t;
    }
    /// Whether the window has the keyboard focus and is shown.
    bool focused() const { return focused_; }

    /// What the full-screen key has done so far, for the window's frame report.
    struct FullscreenCounts {
        /// Changes made, into full screen or out of it.
        int changes = 0;
        /// The most made while handling one frame's events: above one, presses stacked up changes.
        int mostInAFrame = 0;
        /// Times the window came to cover its whole display: changes into full screen that took.
        int displayCovered = 0;
    };
    const FullscreenCounts& fullscreenCounts() const { return fullscreenCounts_; }

    /// The shortest time between two full-screen changes: the display and the game's drawing size
    /// settle in between.
    static constexpr uint32_t kFullscreenSettleMs = 250;

private:
    SdlWindow() = default;
    /// Applies the state asked for when it differs and no change is under way.
    void ApplyFullscreen();
    /// After a change of the window's size: counts it when the window has come to cover its display.
    void NoteSize();
    static bool HasGraphicsDevice();
    static bool RasterisesOnTheProcessor(SDL_Renderer* renderer);
    void OnPointer(EventSystem& events, const Viewport& viewport, int action, int id, Vec2 pixels);
    int FingerSlot(int64_t finger, bool allocate);
    void ReleaseFinger(int64_t finger);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0;
    int textureH_ = 0;
    std::string gpuName_; // a GPU renderer left alone because it draws on the processor
    bool closed_ = false;
    bool debugToggle_ = false;
    bool frameTimeToggle_ = false;
    bool pauseKey_ = false;
    bool focusLost_ = false;
    bool focused_ = true;
    /// The last size out of full screen, kept while full screen.
    int windowedW_ = 0;
    int windowedH_ = 0;
    /// The state asked for, and when the last change was applied (SDL's milliseconds).
    bool wantFullscreen_ = false;
    uint32_t lastFullscreenChange_ = 0;
    bool fullscreenChanged_ = false;
    /// No window manager answers full-screen requests: the window is made full screen by hand.
    bool byHand_ = false;
    bool fullByHand_ = false;
    int windowedX_ = 0;
    int windowedY_ = 0;
    FullscreenCounts fullscreenCounts_;
    int changesThisPoll_ = 0;
    bool coversDisplay_ = false;
    bool mouseDown_ = false;
    std::vector<int64_t> fingers_; // slot i holds the finger with pointer id i + 1, or -1
};

} // namespace bb

#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/render/Viewport.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/WindowManagerProbe.h"

namespace bb {

namespace {
constexpr int kDown = 0;
constexpr int kMove = 1;
constexpr int kUp = 2;
} // namespace

bool SdlWindow::HasGraphicsDevice() {
#ifdef __linux__
    // Without a device node only a rasteriser on the processor can answer, and starting one to ask
    // costs about a tenth of a second of start-up; a renderer the user names is always tried.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return true;
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

bool SdlWindow::RasterisesOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The GL renderer's context is current after its creation; its name says who draws.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kRenderer = 0x1F01; // GL_RENDERER
    const char* name = getString ? reinterpret_cast<const char*>(getString(kRenderer)) : nullptr;
    if (!name) return false;
    return SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "swrast") ||
           SDL_strstr(name, "Software Rasterizer");
}

namespace {
ScreenBox UsableBoundsOf(int display) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) {
        if (SDL_GetDisplayBounds(display, &r) != 0) r = SDL_Rect{0, 0, 540, 960};
    }
    return {r.x, r.y, r.w, r.h};
}
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const char* title, const WindowRequest& request,
                                           std::string& error) {
    // One press per touch: no touches made from the mouse, and SDL's mouse copies of touches are
    // recognised by their id and dropped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The window's own pixels (used when there is no GPU) are the display's shared-memory image,
    // never a texture of a hidden GPU renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
#ifdef __linux__
    // Without a display server SDL would try each driver and print their complaints first.
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; a window nobody can see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = std::string("only the invisible video driver \"") + driver + "\" is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    ScreenBox box{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                  request.width, request.height};
    if (request.width <= 0 || request.height <= 0)
        box = PlaceWindow(UsableBoundsOf(0), request.aspect, request.remembered);
    w->window_ = SDL_CreateWindow(title, box.x, box.y, box.width, box.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->windowedW_ = box.width;
    w->windowedH_ = box.height;
    w->byHand_ = !WindowManagerAnswersFullscreen(w->window_);
    if (request.width <= 0 && request.remembered.fullscreen) w->ToggleFullscreen();
    SDL_SetWindowMinimumSize(w->window_, 180, 320);
    // The GPU with vsync where there is one. A GPU driver that rasterises on the processor (as on
    // a display without a graphics card) costs more than our blitter and is left alone: the frame
    // our blitter drew is then copied into the window's own pixels, with no renderer at all.
    if (HasGraphicsDevice()) {
        w->renderer_ =
            SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    } else {
        w->gpuName_ = "no graphics device";
    }
    if (w->renderer_ && (!w->accelerated() || RasterisesOnTheProcessor(w->renderer_))) {
        w->gpuName_ = w->rendererName() + " draws on the processor";
        SDL_DestroyRenderer(w->renderer_);
        w->renderer_ = nullptr;
    }
    if (!w->renderer_) {
        if (!SDL_GetWindowSurface(w->window_)) {
            error = SDL_GetError();
            return nullptr;
        }
    }
    w->fingers_.reserve(10);
    return w;
}

SdlWindow::~SdlWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GetWindowSizeInPixels(window_, &width, &height);
}

bool SdlWindow::fullscreen() const {
    return byHand_ ? fullByHand_ : (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::ToggleFullscreen() {
    wantFullscreen_ = !wantFullscreen_;
    ApplyFullscreen();
}

void SdlWindow::ApplyFullscreen() {
    const bool full = fullscreen();
    if (wantFullscreen_ == full) return;
    // One change at a time: presses meanwhile only change what is asked for.
    const uint32_t now = SDL_GetTicks();
    if (fullscreenChanged_ && now - lastFullscreenChange_ < kFullscreenSettleMs) return;
    fullscreenChanged_ = true;
    lastFullscreenChange_ = now;
    ++fullscreenCounts_.changes;
    ++changesThisPoll_;
    if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (!byHand_) {
        // Refused: what is asked for is what there is, or every frame would ask again.
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            wantFullscreen_ = full;
        return;
    }
    // What a window manager would do: no border, the whole display; and back.
    if (!full) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_Rect display{0, 0, 0, 0};
        const int index = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    fullByHand_ = !full;
}

void SdlWindow::NoteSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Rect display{0, 0, 0, 0};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) return;
    const bool covers = w == display.w && h == display.h;
    if (covers && !coversDisplay_) ++fullscreenCounts_.displayCovered;
    coversDisplay_ = covers;
}

WindowPlacement SdlWindow::Placement() const {
    WindowPlacement p;
    p.fullscreen = fullscreen();
    if (p.fullscreen) {
        p.width = windowedW_;
        p.height = windowedH_;
    } else {
        SDL_GetWindowSize(window_, &p.width, &p.height);
    }
    return p;
}

ScreenBox SdlWindow::Box() const {
    ScreenBox b;
    SDL_GetWindowPosition(window_, &b.x, &b.y);
    SDL_GetWindowSize(window_, &b.width, &b.height);
    return b;
}

ScreenBox SdlWindow::UsableArea() const {
    int display = SDL_GetWindowDisplayIndex(window_);
    return UsableBoundsOf(display < 0 ? 0 : display);
}

void SdlWindow::Present(SDL_Surface* frame) {
    if (!frame) return;
    if (!renderer_) {
        // Same 32-bit layout (the window's alpha byte is unused): one copy row by row.
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        SDL_Rect all{0, 0, frame->w, frame->h};
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(frame, &all, target, nullptr);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!texture_ || textureW_ != frame->w || textureH_ != frame->h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame->w, frame->h);
        textureW_ = frame->w;
        textureH_ = frame->h;
    }
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, frame->pixels, frame->pitch);
    SDL_RenderClear(renderer_);
    // The frame is drawn at the drawable size, so it is copied one to one.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::accelerated() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_) return gpuName_.empty() ? "window pixels" : "window pixels (" + gpuName_ + ")";
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

void SdlWindow::PresentDrawn() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

int SdlWindow::FingerSlot(int64_t finger, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == finger) return static_cast<int>(i) + 1;
    }
    if (!allocate) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == -1) {
            fingers_[i] = finger;
            return static_cast<int>(i) + 1;
        }
    }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size());
}

void SdlWindow::ReleaseFinger(int64_t finger) {
    for (int64_t& f : fingers_) {
        if (f == finger) f = -1;
    }
}

void SdlWindow::OnPointer(EventSystem& events, const Viewport& viewport, int action, int id, Vec2 pixels) {
    Vec2 canvas = viewport.ScreenToCanvas(pixels);
    PointerAction a =
        action == kDown ? PointerAction::Down : (action == kMove ? PointerAction::Move : PointerAction::Up);
    events.Queue(a, id, canvas);
}

bool SdlWindow::PollEvents(EventSystem& events, const Viewport& viewport) {
    int winW = 1, winH = 1, drawW = 1, drawH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    DrawableSize(drawW, drawH);
    // Mouse positions come in window points; the frame is in drawable pixels.
    float sx = static_cast<float>(drawW) / static_cast<float>(winW > 0 ? winW : 1);
    float sy = static_cast<float>(drawH) / static_cast<float>(winH > 0 ? winH : 1);
    changesThisPoll_ = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) ToggleFullscreen();
            if (e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) debugToggle_ = !debugToggle_;
            if (e.key.keysym.sym == SDLK_F2 && e.key.repeat == 0) frameTimeToggle_ = !frameTimeToggle_;
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_p) && e.key.repeat == 0)
                pauseKey_ = !pauseKey_;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                if (focused_) focusLost_ = true;
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                NoteSize();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            OnPointer(events, viewport, mouseDown_ ? kDown : kUp, 0,
                      {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            OnPointer(events, viewport, kMove, 0,
                      {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int action = e.type == SDL_FINGERDOWN ? kDown : (e.type == SDL_FINGERMOTION ? kMove : kUp);
            int id = FingerSlot(static_cast<int64_t>(e.tfinger.fingerId), action == kDown);
            if (id < 0) break;
            // Touch positions are 0..1 over the window.
            Vec2 px{e.tfinger.x * static_cast<float>(drawW), e.tfinger.y * static_cast<float>(drawH)};
            OnPointer(events, viewport, action, id, px);
            if (action == kUp) ReleaseFinger(static_cast<int64_t>(e.tfinger.fingerId));
            break;
        }
        default:
            break;
        }
    }
    // A change asked for while the last one was under way, now that it has settled.
    ApplyFullscreen();
    fullscreenCounts_.mostInAFrame = std::max(fullscreenCounts_.mostInAFrame, changesThisPoll_);
    return !closed_;
}

} // namespace bb

#include "app/web/Page.h"

#include <memory>
#include <utility>

#include "app/web/PageResources.h"
#include "platform/web/CanvasLabelPainter.h"
#include "platform/web/PageArtStore.h"
#include "scene/Art.h"

// page.js
extern "C" void bb_page_first_frame();

namespace bb {

namespace {
constexpr int kDefaultFrameRate = 60;

SessionOptions OptionsFor(uint64_t seed, std::optional<std::string> settings) {
    SessionOptions options;
    options.seed = seed;
    options.settingsText = std::move(settings);
    return options;
}
} // namespace

Page::Page(uint64_t seed, int width, int height, bool paused, std::optional<std::string> settings)
    : game_(OptionsFor(seed, std::move(settings)), &services_.services, MakePreferenceStore()),
      drawer_(GameArt(), game_.engine().stage(), std::make_unique<CanvasLabelPainter>(),
              game_.engine().log()),
      width_(width), height_(height), paused_(paused) {
    game_.engine().log().SetEcho(true);
    // The sounds are made when first played or between the frames after the first.
    services_.audio.SetSampleSource(&PageClipSamples);
    // The art kept by an earlier visit, or the first frame paints only the art it shows and the
    // rest is painted between the frames after it, then kept.
    drawer_.SetArtStore(std::make_unique<PageArtStore>());
    drawer_.SetPaintArtInBackground(true);
    drawer_.Layout(width_, height_);
    game_.engine().SetDrawer(&drawer_);
    game_.SetAfterFrame([this] { Show(); });
}

void Page::Start() {
    game_.Start();
}

void Page::Show() {
    if (!showing_) return;
    // Stopped, the page runs a test's frames many at a time: drawing each one would cost the
    // browser's rasteriser a whole picture per frame, of which the canvas shows only the last.
    if (paused_ && shown_)
        drawPending_ = true;
    else
        gl_.Draw(drawer_.drawList(), width_, height_);
    if (!shown_) {
        shown_ = true;
        bb_page_first_frame();
    } else if (!soundsMade_) {
        soundsMade_ = !MakeNextPageSound();
    }
}

void Page::Present() {
    if (!drawPending_) return;
    drawPending_ = false;
    gl_.Draw(drawer_.drawList(), width_, height_);
}

bool Page::AnimationFrame(double ms) {
    if (paused_) {
        Present();
        return true;
    }
    const int fps =
        game_.engine().time().targetFrameRate > 0 ? game_.engine().time().targetFrameRate : kDefaultFrameRate;
    const int frames = pacer_.FramesDue(ms, fps);
    // The game's clock moves in exact frames of 1/60 s, as in the window and headless: the run in
    // progress is kept as inputs by frame, and comes back after a reload only if its frames replay
    // to the bit. Of several frames at one refresh only the last is drawn and shown.
    Engine& engine = game_.engine();
    for (int i = 0; i < frames; ++i) {
        showing_ = i + 1 == frames;
        engine.SetDrawer(showing_ ? &drawer_ : nullptr);
        game_.Frame(GameSession::kFrameSeconds);
    }
    engine.SetDrawer(&drawer_);
    showing_ = true;
    return true;
}

void Page::Resize(int width, int height) {
    if (width < 1 || height < 1 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    drawer_.Layout(width_, height_);
}

void Page::Pointer(PointerAction action, float x, float y, int id) {
    game_.engine().eventSystem().Queue(action, id, drawer_.viewport().ScreenToCanvas({x, y}));
}

void Page::Background() {
    game_.Background();
}

void Page::Foreground() {
    game_.Foreground();
    // The browser sent no frames while hidden: the next one counts from now.
    pacer_.Restart();
}

uint64_t Page::Step(int frames) {
    paused_ = true;
    game_.RunFrames(frames);
    Present();
    return game_.engine().time().frameCount;
}

void Page::Resume() {
    Present();
    paused_ = false;
    pacer_.Restart();
}

} // namespace bb

// The page's entry: makes the game once the page's script has sized the canvas, and hands the
// browser's animation frames, resizes and pointer events to it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/web/Page.h"
#include "platform/Random.h"
#include "platform/web/PagePointer.h"

// page.js
extern "C" {
int bb_canvas_width();
int bb_canvas_height();
void bb_page_started();
void bb_page_failed(const char* why, const char* details);
}

namespace bb {

Page* g_page = nullptr;

namespace {
EM_BOOL OnAnimationFrame(double ms, void*) {
    return g_page->AnimationFrame(ms) ? EM_TRUE : EM_FALSE;
}

uint64_t SeedFor(int argc, char** argv) {
#ifdef BOXBURST_TEST_PAGE
    // The test page plays a given seed (index.html?seed=N), as --seed N.
    if (argc > 1) return std::strtoull(argv[1], nullptr, 10);
#else
    (void)argc;
    (void)argv;
#endif
    return Random::FreshSeed();
}

#ifdef BOXBURST_TEST_PAGE
constexpr bool kStartsPaused = true;

// The settings file's text from the address (index.html?settings=URL-ENCODED-JSON), so that a native
// run with a settings.json replays alike; null when the address has none. The shipping page never
// reads it: its ad settings are its own.
EM_JS(char*, bb_address_settings, (), {
    var text = new URLSearchParams(location.search).get('settings');
    return text == null ? 0 : allocateUTF8(text);
});

std::optional<std::string> SettingsFromAddress() {
    char* text = bb_address_settings();
    if (!text) return std::nullopt;
    std::string settings = text;
    std::free(text);
    return settings;
}
#else
constexpr bool kStartsPaused = false;

std::optional<std::string> SettingsFromAddress() {
    return std::nullopt;
}
#endif
} // namespace

} // namespace bb

extern "C" {

EMSCRIPTEN_KEEPALIVE void bb_page_resize(int width, int height) {
    if (bb::g_page) bb::g_page->Resize(width, height);
}

/// The tab was hidden or left (page.js): the game pauses behind its pause screen.
EMSCRIPTEN_KEEPALIVE void bb_page_background() {
    if (bb::g_page) bb::g_page->Background();
}

/// The tab shows again: the pause screen waits for RESUME.
EMSCRIPTEN_KEEPALIVE void bb_page_foreground() {
    if (bb::g_page) bb::g_page->Foreground();
}

/// `action`: 0 down, 1 move, 2 up; drawing-buffer pixels.
EMSCRIPTEN_KEEPALIVE void bb_page_pointer(int action, float x, float y, int id) {
    if (bb::g_page) bb::g_page->Pointer(bb::PointerActionFrom(action), x, y, id);
}
}

int main(int argc, char** argv) {
    if (!bb::WebGlRenderer::Available()) {
        bb_page_failed("This browser cannot run the game: WebGL is turned off",
                       "no WebGL context could be made on the page's canvas");
        return 1;
    }
    // Lives as long as the page: the browser calls into it until the tab closes.
    bb::g_page = new bb::Page(bb::SeedFor(argc, argv), bb_canvas_width(), bb_canvas_height(),
                              bb::kStartsPaused, bb::SettingsFromAddress());
    bb::g_page->Start();
    emscripten_request_animation_frame_loop(bb::OnAnimationFrame, nullptr);
    bb_page_started();
    return 0;
}

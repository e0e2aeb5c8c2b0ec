// The test page's hooks (docs/web.md): what a browser test needs to replay a native script and
// compare its dump. Built into the test page only; hooks.js wraps them as window.boxburst.
#include <emscripten.h>

#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/web/Page.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/PagePointer.h"
#include "scene/StateDump.h"

namespace bb {
extern Page* g_page;
}

namespace {
// What the last call that returns text returned; JS copies it out at once.
std::string g_text;
std::string g_err;
} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double bb_hook_step(int frames) {
    return static_cast<double>(bb::g_page->Step(frames > 0 ? frames : 0));
}

EMSCRIPTEN_KEEPALIVE void bb_hook_resume() {
    bb::g_page->Resume();
}

/// Canvas units, as a script's press/drag/release.
EMSCRIPTEN_KEEPALIVE void bb_hook_pointer(int action, float x, float y, int id) {
    bb::g_page->game().engine().eventSystem().Queue(bb::PointerActionFrom(action), id, {x, y});
}

/// Writes the drawing-buffer rectangle of the interface object `name` and whether a script could
/// click it into out[0..4]; false when no interface object has that name.
EMSCRIPTEN_KEEPALIVE int bb_hook_button(const char* name, float* out) {
    bb::GameObject* target = bb::g_page->game().engine().Find(name);
    bb::RectTransform* rect = target ? target->GetComponent<bb::RectTransform>() : nullptr;
    if (!rect) return 0;
    bb::Rect r = bb::g_page->viewport().CanvasToScreen(rect->CanvasRect());
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.width;
    out[3] = r.height;
    out[4] = target->activeInHierarchy() && bb::GroupAlpha(*target) > 0.0f ? 1.0f : 0.0f;
    return 1;
}

/// Canvas units to drawing-buffer pixels, into out[0..1].
EMSCRIPTEN_KEEPALIVE void bb_hook_to_screen(float x, float y, float* out) {
    bb::Vec2 p = bb::g_page->viewport().CanvasToScreen(bb::Vec2{x, y});
    out[0] = p.x;
    out[1] = p.y;
}

/// Whether a whole script reads as --script reads it before it runs its first line (a malformed
/// line anywhere refuses it all); when not, bb_hook_error() says why.
EMSCRIPTEN_KEEPALIVE int bb_hook_parse(const char* script) {
    std::istringstream in{std::string(script)};
    g_err = bb::ParseScript(in).error;
    return g_err.empty() ? 1 : 0;
}

/// One script line, run as --script runs it. Its output is then bb_hook_text(), its failure
/// bb_hook_error(); returns 1 when it ran.
EMSCRIPTEN_KEEPALIVE int bb_hook_run(const char* line) {
    std::istringstream in{std::string(line)};
    bb::ScriptParseResult parsed = bb::ParseScript(in);
    g_text.clear();
    g_err = parsed.error;
    if (!parsed.error.empty()) return 0;
    bb::g_page->Step(0);
    std::ostringstream out, err;
    bb::ScriptRunner runner(bb::g_page->game(), out, err);
    bool ok = true;
    for (const bb::ScriptAction& a : parsed.actions)
        ok = ok && runner.Execute(a);
    bb::g_page->Present();
    g_text = out.str();
    g_err = err.str();
    return ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* bb_hook_text() {
    return g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* bb_hook_error() {
    return g_err.c_str();
}

/// The state dump as --dump-state prints it.
EMSCRIPTEN_KEEPALIVE const char* bb_hook_dump() {
    g_text = bb::DumpState(bb::g_page->game().engine()).dump() + "\n";
    return g_text.c_str();
}

/// The hash of the game's state a kept run is checked against (the field, the balls in flight where
/// they are and how fast, the counts), in decimal.
EMSCRIPTEN_KEEPALIVE const char* bb_hook_state_hash() {
    g_text = std::to_string(bb::RunCheckHash(bb::g_page->game().engine()));
    return g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* bb_hook_seed() {
    g_text = std::to_string(bb::g_page->game().options().seed);
    return g_text.c_str();
}

/// The art's pictures painted since the start (`what` 0), taken from the art kept by an earlier
/// visit (1), sprites painted at a size of their own, never kept (2), or 1 while the first size's
/// art is still being painted behind the frames (3).
EMSCRIPTEN_KEEPALIVE double bb_hook_art(int what) {
    const bb::PictureSet& pictures = bb::g_page->drawer().pictures();
    switch (what) {
    case 0:
        return static_cast<double>(pictures.paints() - pictures.sizedPaints());
    case 1:
        return static_cast<double>(pictures.taken());
    case 2:
        return static_cast<double>(pictures.sizedPaints());
    default:
        return pictures.paintingRest() ? 1.0 : 0.0;
    }
}

EMSCRIPTEN_KEEPALIVE double bb_hook_frames() {
    return static_cast<double>(bb::g_page->game().engine().time().frameCount);
}
}

// What the node runner has in place of the native services it is built without: no window, no
// SDL, no SQLite. The runner replays scripts headless; the paths it cannot take (the window, a
// screenshot) end with a clear error rather than an abort.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/HeadlessRunner.h"
#include "app/WindowRun.h"
#include "platform/prefs/ResourceDirectory.h"

namespace bb {

std::string DefaultResourceDirectory() {
    // Next to the runner's script, as natively next to the executable: node knows its path.
    static const std::string dir = [] {
        // wasm32: a pointer fits the int the call returns.
        char* folder = reinterpret_cast<char*>(EM_ASM_INT({
            var path = require("path");
            return allocateUTF8(path.join(path.dirname(process.argv[1]), "resources"));
        }));
        std::string found = folder ? folder : "resources";
        std::free(folder);
        return found;
    }();
    return dir;
}

namespace {
[[noreturn]] void Unavailable(const char* what) {
    std::fprintf(stderr, "error: %s is not available in the node runner\n", what);
    std::exit(2);
}
} // namespace

int RunInWindow(const SessionOptions&, const std::vector<ScriptAction>&, const RunOptions&, bool,
                const WindowOptions&) {
    Unavailable("the window");
}

int RunHeadlessWithScreenshot(GameSession&, const std::vector<ScriptAction>&, const RunOptions&,
                              const std::string&) {
    Unavailable("--screenshot");
}

} // namespace bb

// What the node runner has in place of the native services it is built without: no window, no
// SDL. The runner replays scripts headless; the paths it cannot take (the window, a screenshot) end
// with a clear error rather than an abort. Its data folder's store is JsonPreferenceStore
// (platform/prefs/DataFolderStore.h), as the build has no SQLite.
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

// Emscripten gives a program an environment of its own, HOME=/home/web_user. The runner takes node's
// values of what names the default data folder (DefaultDataDirectory), so that without --data-dir it
// keeps its files where the native game keeps them, not in a made-up home on the real disk.
const bool nodeEnvironment = [] {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        char* value = reinterpret_cast<char*>(EM_ASM_INT(
            {
                var value = process.env[UTF8ToString($0)];
                return value == null ? 0 : allocateUTF8(value);
            },
            name));
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        std::free(value);
    }
    return true;
}();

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
                              const std::string&, ScriptRecorder*) {
    Unavailable("--screenshot");
}

} // namespace bb

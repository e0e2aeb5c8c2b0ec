#include "platform/prefs/ResourceDirectory.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace bb {

std::string ResourceDirectoryFor(const std::string& executableFolder) {
    namespace fs = std::filesystem;
    const fs::path base = executableFolder.empty() ? fs::path(".") : fs::path(executableFolder);
    const fs::path installed = (base / ".." / "share" / "boxburst").lexically_normal();
    std::error_code ec;
    for (const fs::path& dir :
         {base / "resources", installed, (base / ".." / "share" / "games" / "boxburst").lexically_normal()})
        if (fs::is_directory(dir, ec)) return dir.string();
    return installed.string();
}

std::string DefaultResourceDirectory() {
    static const std::string dir = [] {
        // SDL asks the system for the running executable (on Linux /proc/self/exe), so symbolic
        // links to the game and the working folder do not matter.
        std::string folder;
        if (char* base = SDL_GetBasePath()) {
            folder = base;
            SDL_free(base);
        }
        return ResourceDirectoryFor(folder);
    }();
    return dir;
}

} // namespace bb

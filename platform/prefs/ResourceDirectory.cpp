#include "platform/prefs/ResourceDirectory.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace bb {

std::string ResourceDirectoryFor(const std::string& executableFolder) {
    namespace fs = std::filesystem;
    const fs::path base = executableFolder.empty() ? fs::path(".") : fs::path(executableFolder);
    const fs::path buildTree = base / "resources";
    const fs::path installed = (base / ".." / "share" / "boxburst").lexically_normal();
    std::error_code ec;
    if (fs::is_directory(buildTree, ec)) return buildTree.string();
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

/*
 * Picks the data folder from the environment; empty variables count as unset, and with neither set
 * a folder under the working directory is used.
 */
#include "platform/prefs/DataDirectory.h"

#include <cstdlib>

namespace bb {

std::string DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/boxburst";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/boxburst";
    return "./boxburst-data";
}

} // namespace bb

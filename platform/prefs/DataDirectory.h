// Where the game keeps its files: --data-dir when given, else $XDG_DATA_HOME/boxburst, else
// ~/.local/share/boxburst.
#pragma once

#include <string>

namespace bb {

std::string DefaultDataDirectory();

} // namespace bb

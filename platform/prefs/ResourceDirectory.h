// Where the game's read-only resources (sounds, fonts) are: found from the executable's own folder,
// never from the working folder or a path fixed at build time, so an installed game and a build
// tree both find theirs wherever they are started from.
#pragma once

#include <string>

namespace bb {

/// The first of these that exists, looked up once:
///   <executable's folder>/resources            a build tree (the build writes them there)
///   <executable's folder>/../share/boxburst    an installed game (bin/ and share/ of one prefix)
///   <executable's folder>/../share/games/boxburst
///                                              the system's package (/usr/games and
///                                              /usr/share/games, where Debian keeps its games)
/// When none exists, the first installed path: loading from it then reports what is missing.
std::string DefaultResourceDirectory();

/// The same choice for an executable in `executableFolder` (with its trailing separator or not).
std::string ResourceDirectoryFor(const std::string& executableFolder);

} // namespace bb

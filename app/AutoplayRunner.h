// Plays whole runs headless with the player bot while the journey checker watches every frame:
// exit 0 when every run came to its end with every rule kept, 3 with one message (the rule, the
// seed, the frame) at the first broken rule, 1 when the record file cannot be written.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "app/GameSession.h"

namespace bb {

struct AutoplayOptions {
    int runs = 1;
    uint64_t seed = 0;
    /// Empty: no record.
    std::string recordPath;
    /// The replay command the record names (the options that shape the game besides the script).
    std::string replayOptions;
    bool dumpAtEnd = false;
};

struct AutoplayFigures {
    int runs = 0;
    int turns = 0;
    uint64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

int RunAutoplay(GameSession& session, const AutoplayOptions& options, std::ostream& out, std::ostream& err,
                AutoplayFigures* figures = nullptr);

} // namespace bb

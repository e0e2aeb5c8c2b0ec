// The outside services a world talks to. The app fills it with local implementations, tests with
// recording fakes. Every pointer is set: services that are absent are null objects, never null.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Vibrator.h"

namespace bb {

struct ServiceSettings {
    /// The game's single leaderboard, as the game-services platform knows it.
    std::string leaderboardId = "CgkI4pDfp7MEEAIQAQ";
};

struct Services {
    Services() : leaderboard(&nullLeaderboard), vibrator(&nullVibrator) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    ServiceSettings settings;
    Leaderboard* leaderboard;
    /// The vibration motor; the null one counts pulses and does nothing.
    Vibrator* vibrator;
    /// The sound device; null plays nothing (players still keep their clip's time).
    AudioOutput* audio = nullptr;
    /// Folder that holds "Sounds/", fonts and other resources.
    std::string resourceRoot = BOXBURST_RESOURCE_DIR;

private:
    NullLeaderboard nullLeaderboard;
    NullVibrator nullVibrator;
};

} // namespace bb

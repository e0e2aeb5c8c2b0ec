// The outside services a world talks to. The app fills it with local implementations, tests with
// recording fakes. Every pointer is set: services that are absent are null objects, never null.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/Vibrator.h"

namespace bb {

struct ServiceSettings {
    /// The game's single leaderboard, as the game-services platform knows it.
    std::string leaderboardId = "CgkI4pDfp7MEEAIQAQ";
    /// The app's store page, opened by the rate button. A placeholder until the store listing exists.
    std::string storeUrl = "https://www.example.com/boxburst";
};

struct Services {
    Services() : leaderboard(&nullLeaderboard), vibrator(&nullVibrator), opener(&nullOpener) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    ServiceSettings settings;
    Leaderboard* leaderboard;
    /// The vibration motor; the null one counts pulses and does nothing.
    Vibrator* vibrator;
    /// Opens web addresses (the rate button); the null one opens nothing and keeps the address.
    UrlOpener* opener;
    /// The sound device; null plays nothing (players still keep their clip's time).
    AudioOutput* audio = nullptr;
    /// Folder that holds "Sounds/", fonts and other resources.
    std::string resourceRoot = BOXBURST_RESOURCE_DIR;

private:
    NullLeaderboard nullLeaderboard;
    NullVibrator nullVibrator;
    NullUrlOpener nullOpener;
};

} // namespace bb

// The outside services a world talks to. The app fills it with local implementations, tests with
// recording fakes. Every pointer is set: services that are absent are null objects, never null.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/prefs/ResourceDirectory.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsLogger.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/Vibrator.h"

namespace bb {

/// Read from <data-dir>/settings.json (ServiceSettingsFile); these are the defaults.
struct ServiceSettings {
    /// The game's single leaderboard, as the game-services platform knows it.
    std::string leaderboardId = "CgkI4pDfp7MEEAIQAQ";
    /// The app's store page, opened by the rate button. A placeholder until the store listing exists.
    std::string storeUrl = "https://www.example.com/boxburst";
    /// The ad service key: 86 letters and digits. A secret: never built in, logged, shown or
    /// dumped. Empty until the settings file gives one (the local ad service needs none).
    std::string adSdkKey;
    /// Ad unit identifiers, 16 lowercase hexadecimal characters each.
    std::string bannerAdUnitId = "5b0e3c7a91d24f68";
    std::string interstitialAdUnitId = "a4c19e7f3b2d8065";
    std::string rewardedAdUnitId = "e7d25a0c4f9b1386";
    /// The local ad service: whether loads fill, how long they take, how long an ad runs before
    /// it can be closed.
    bool localAdFill = true;
    float localAdLoadSeconds = 1.0f;
    float localAdCountdownSeconds = 5.0f;
};

struct Services {
    Services()
        : ads(&nullAds), analytics(&nullAnalytics), leaderboard(&nullLeaderboard), vibrator(&nullVibrator),
          opener(&nullOpener) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    ServiceSettings settings;
    /// The ad service; the null one never has an ad ready.
    AdService* ads;
    /// The analytics event logger; the null one sends nothing.
    AnalyticsLogger* analytics;
    Leaderboard* leaderboard;
    /// The vibration motor; the null one counts pulses and does nothing.
    Vibrator* vibrator;
    /// Opens web addresses (the rate button); the null one opens nothing and keeps the address.
    UrlOpener* opener;
    /// The sound device; null plays nothing (players still keep their clip's time).
    AudioOutput* audio = nullptr;
    /// Folder that holds "Sounds/", fonts and other resources, found next to the executable.
    std::string resourceRoot = DefaultResourceDirectory();

    /// Still the null objects: nobody has supplied ads or analytics.
    bool HasNullAds() const { return ads == &nullAds; }
    bool HasNullAnalytics() const { return analytics == &nullAnalytics; }

private:
    NullAdService nullAds;
    NullAnalyticsLogger nullAnalytics;
    NullLeaderboard nullLeaderboard;
    NullVibrator nullVibrator;
    NullUrlOpener nullOpener;
};

} // namespace bb

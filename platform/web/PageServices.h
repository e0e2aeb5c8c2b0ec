// The page's outside services, bundled for its session: WebAudio, the browser's vibrate call, new
// tabs for web addresses, analytics to the console and the leaderboard in memory (the page keeps
// no files). The ads are the local ones the session makes for any bundle without an ad service.
#pragma once

#include <memory>

#include "platform/prefs/PreferenceStore.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/Services.h"
#include "platform/web/ConsoleAnalyticsLogger.h"
#include "platform/web/WebAudioOutput.h"
#include "platform/web/WebUrlOpener.h"
#include "platform/web/WebVibrator.h"

namespace bb {

class DebugLog;

struct PageServices {
    PageServices();
    PageServices(const PageServices&) = delete;
    PageServices& operator=(const PageServices&) = delete;

    Services services;
    WebAudioOutput audio;
    WebVibrator vibrator;
    WebUrlOpener opener;
    ConsoleAnalyticsLogger analytics;
    /// An empty path: kept in memory for the visit.
    LocalLeaderboard leaderboard{std::string()};
};

/// The page's saved progress. The one place that chooses the store.
std::unique_ptr<PreferenceStore> MakePreferenceStore();

} // namespace bb

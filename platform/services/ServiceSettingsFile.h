// Reads the service settings from a JSON file (settings.json in the data directory). A missing
// file gives the defaults; a malformed file, or a value of the wrong form, gives one line for the
// log and the default for what was wrong. Never throws. The ad service key is never echoed.
//
//   { "adSdkKey": "...86 letters and digits...", "bannerAdUnitId": "0123456789abcdef",
//     "interstitialAdUnitId": "...", "rewardedAdUnitId": "...", "leaderboardId": "...",
//     "storeUrl": "https://...", "localAdFill": true, "localAdLoadSeconds": 1.0,
//     "localAdCountdownSeconds": 5.0 }
#pragma once

#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace bb {

class ServiceSettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";

    /// The settings in `path`, on top of the defaults; problems are added to `lines`.
    static ServiceSettings Read(const std::string& path, std::vector<std::string>& lines);
    /// Same, from the text of such a file.
    static ServiceSettings Parse(const std::string& text, std::vector<std::string>& lines);

    static bool IsSdkKey(const std::string& key);
    static bool IsAdUnitId(const std::string& id);
};

} // namespace bb

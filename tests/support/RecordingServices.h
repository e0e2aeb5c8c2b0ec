// Recording fakes of the outside services: they keep every call for the test to read.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdEventHub.h"
#include "platform/services/Services.h"

namespace bb::test {

class RecordingLeaderboard : public Leaderboard {
public:
    struct Init {
        bool cloudSave, autoSignIn, autoCloudLoad;
    };
    std::vector<Init> inits;
    std::vector<std::pair<std::string, int32_t>> submissions;
    std::function<void()> handler;

    void Initialize(bool cloudSave, bool autoSignIn, bool autoCloudLoad) override {
        inits.push_back({cloudSave, autoSignIn, autoCloudLoad});
    }
    void SetInitializeCompleteHandler(std::function<void()> h) override { handler = std::move(h); }
    void SubmitScore(const std::string& id, int32_t score, std::function<void(bool)>) override {
        submissions.emplace_back(id, score);
    }
};

/// The ad service as a script: the test says what is ready and raises the events; every call the
/// game makes is kept, in order, as "LoadRewardedAd e7d25a0c4f9b1386". Recording allocates nothing
/// (calls go into room reserved up front), so frame-allocation tests can run with it.
class RecordingAdService : public AdService {
public:
    struct Call {
        const char* op = "";
        std::array<char, 40> unit{};
    };

    RecordingAdService() { log.reserve(4096); }

    std::string sdkKey;
    bool interstitialReady = false;
    bool rewardedReady = false;
    Color bannerColor = Color::Clear();
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    AdEventHub hub;
    std::vector<Call> log;

    void SetSdkKey(const std::string& key) override {
        sdkKey = key;
        Record("SetSdkKey", "");
    }
    void Initialize() override { Record("Initialize", ""); }
    AdSubscription Subscribe(AdFormat format, AdEventKind kind, AdEventHandler handler) override {
        return hub.Subscribe(format, kind, std::move(handler));
    }
    void Unsubscribe(AdSubscription subscription) override { hub.Unsubscribe(subscription); }
    void CreateBanner(const std::string& id, BannerPosition position) override {
        bannerPosition = position;
        Record("CreateBanner", id);
    }
    void SetBannerBackgroundColor(const std::string& id, Color c) override {
        bannerColor = c;
        Record("SetBannerBackgroundColor", id);
    }
    void ShowBanner(const std::string& id) override { Record("ShowBanner", id); }
    void HideBanner(const std::string& id) override { Record("HideBanner", id); }
    void LoadInterstitial(const std::string& id) override { Record("LoadInterstitial", id); }
    bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
    void ShowInterstitial(const std::string& id) override {
        interstitialReady = false;
        Record("ShowInterstitial", id);
    }
    void LoadRewardedAd(const std::string& id) override { Record("LoadRewardedAd", id); }
    bool IsRewardedAdReady(const std::string&) override { return rewardedReady; }
    void ShowRewardedAd(const std::string& id) override {
        rewardedReady = false;
        Record("ShowRewardedAd", id);
    }

    /// Delivers an event to the game's handlers, as the service would on the main thread.
    void Raise(AdFormat format, AdEventKind kind) {
        AdEventArgs args;
        args.format = format;
        args.kind = kind;
        hub.Raise(args);
    }
    /// The calls as text: "op" or "op unit".
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const Call& c : log)
            out.push_back(c.unit[0] ? std::string(c.op) + " " + c.unit.data() : std::string(c.op));
        return out;
    }
    /// How many calls of `op` there were.
    size_t CountCalls(const std::string& op) const {
        size_t n = 0;
        for (const Call& c : log)
            n += op == c.op ? 1 : 0;
        return n;
    }
    void ClearCalls() { log.clear(); }

private:
    void Record(const char* op, const std::string& unit) {
        Call c;
        c.op = op;
        size_t n = std::min(unit.size(), c.unit.size() - 1);
        std::copy(unit.begin(), unit.begin() + static_cast<std::ptrdiff_t>(n), c.unit.begin());
        log.push_back(c);
    }
};

/// Keeps the events in order; the start-up check completes when the test says so.
class RecordingAnalyticsLogger : public AnalyticsLogger {
public:
    std::vector<std::string> events;
    std::vector<std::function<void(AnalyticsStatus)>> checks;

    void CheckAndFixDependenciesAsync(std::function<void(AnalyticsStatus)> done) override {
        checks.push_back(std::move(done));
    }
    AnalyticsApp DefaultInstance() override { return AnalyticsApp{"test-app"}; }
    void LogEvent(const std::string& name) override { events.push_back(name); }
};

/// Every service a recording fake.
struct RecordingServices : Services {
    RecordingServices() {
        leaderboard = &recordingLeaderboard;
        ads = &recordingAds;
        analytics = &recordingAnalytics;
    }
    RecordingLeaderboard recordingLeaderboard;
    RecordingAdService recordingAds;
    RecordingAnalyticsLogger recordingAnalytics;
};

} // namespace bb::test

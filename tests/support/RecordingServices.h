// Recording fakes of the outside services: they keep every call for the test to read.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

/// Every service a recording fake.
struct RecordingServices : Services {
    RecordingServices() { leaderboard = &recordingLeaderboard; }
    RecordingLeaderboard recordingLeaderboard;
};

} // namespace bb::test

// The leaderboard service as the game uses it: initialise with three switches, hear when that is
// done, submit a score. Its failures (not signed in, no connection) are not reported to the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bb {

class Leaderboard {
public:
    virtual ~Leaderboard() = default;

    virtual void Initialize(bool cloudSave, bool autoSignIn, bool autoCloudLoad) = 0;
    /// One handler at a time; an empty function unsubscribes.
    virtual void SetInitializeCompleteHandler(std::function<void()> handler) = 0;
    virtual void SubmitScore(const std::string& leaderboardId, int32_t score,
                             std::function<void(bool)> done) = 0;
};

/// Does nothing: for runs without any leaderboard.
class NullLeaderboard : public Leaderboard {
public:
    void Initialize(bool, bool, bool) override {}
    void SetInitializeCompleteHandler(std::function<void()>) override {}
    void SubmitScore(const std::string&, int32_t, std::function<void(bool)>) override {}
};

} // namespace bb

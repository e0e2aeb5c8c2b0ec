// Starts the leaderboard service with the game and can submit a score to the game's one board.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class RankManager : public Behaviour, public HasInstance<RankManager> {
public:
    explicit RankManager(GameObject& owner) : Behaviour(owner) {}

    void Awake() override;
    void OnDestroy() override;

    void UploadScore(int32_t _score);
    void LeaderboardInitializeComplete();

private:
    bool subscribed_ = false;
};

} // namespace bb

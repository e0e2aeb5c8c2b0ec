// Everything the game keeps between launches: coins, owned balls, best score, the tutorial flag and
// haptics. Loaded once when the object wakes; every change is written at once (no save step).
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class GameManager : public Behaviour, public HasInstance<GameManager> {
public:
    explicit GameManager(GameObject& owner) : Behaviour(owner) {}

    bool isHapticOn = true;
    bool isTutorialFinish = false;
    /// Scene setting: wipe the whole store at start. Off in normal play.
    bool isInitAllData = false;
    int32_t i_normalBallCount = 1;
    int32_t i_bombBallCount = 0;
    int32_t i_lazerHorizonBallCount = 0;
    int32_t i_lazerVerticalBallCount = 0;
    int32_t i_lazerAllBallCount = 0;
    int32_t i_coin = 1;
    int32_t i_bestScore = 0;

    void Awake() override;

    void TutorialFinish();
    void CoinDataLoad();
    void CoinDataSave();
    void BallDataLoad();
    void BestScoreLoad();
    /// Submits a new record to the leaderboard first, then stores `_score` as the best.
    void BestScoreSave(int32_t _score);
    /// One more owned ball of kind `_type` (0 to 4); any other kind does nothing.
    void BallGetDataSave(int _type);
    void HapticONOFF();
    /// Price of one more ball of `_type`; -1 for kinds that are not for sale.
    int32_t PriceCoculator(int _type) const;
};

} // namespace bb

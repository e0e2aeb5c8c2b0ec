// Everything the game keeps between launches: coins, owned balls, best score, the tutorial flag and
// haptics. Loaded once when the object wakes; every change is written at once (no save step).
//
// Names on the game side are kept as they stand: the field prefixes (i_, f_, is, tmp_, btn_, ...), the
// handler names (GetBtn..., ...Success, the delayed calls' names) and their spellings, misspellings
// included (BallSelectPopupManaber, RetrunONInvoke, lazerAlllBall). The saved keys, the scene, the
// state dump and the scripts are written against them: do not tidy them.
#pragma once

#include <array>
#include <cstdint>

#include "core/BallKind.h"
#include "platform/Behaviour.h"

namespace bb {

class GameManager : public Behaviour, public HasInstance<GameManager> {
public:
    /// The most coins a balance holds; sums beyond it stop there.
    static constexpr int32_t kMaxCoins = 2147483647;
    /// The most balls of one kind a player owns. A volley fires one ball every 0.3 s, so 10,000 of
    /// a kind already takes 50 minutes to leave the launcher; five kinds at the limit are 50,000
    /// entries in the volley list. Buying the 10,000th normal ball costs 500,000 coins and all of
    /// them together about 2.5 billion, more than a balance can hold, so no honest save gets here.
    static constexpr int32_t kMaxOwnedBalls = 10000;

    explicit GameManager(GameObject& owner) : Behaviour(owner) {}

    bool isHapticOn = true;
    bool isTutorialFinish = false;
    /// Scene setting: wipe the whole store at start. Off in normal play.
    bool isInitAllData = false;
    /// Owned balls by kind; each starts at its kind's least count (one normal ball).
    std::array<int32_t, kBallKindCount> ownedBalls = FirstOwned();
    // The saved counts by the names the rest of the game knows them by.
    int32_t& i_normalBallCount = ownedBalls[kBallNormal];
    int32_t& i_bombBallCount = ownedBalls[kBallBomb];
    int32_t& i_lazerHorizonBallCount = ownedBalls[kBallLazerHorizon];
    int32_t& i_lazerVerticalBallCount = ownedBalls[kBallLazerVertical];
    int32_t& i_lazerAllBallCount = ownedBalls[kBallLazerAll];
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
    /// One more owned ball of kind `_type`; any other number, or a kind already at kMaxOwnedBalls,
    /// does nothing.
    void BallGetDataSave(int _type);
    void HapticONOFF();
    /// Price of one more ball of `_type` (its kind's price rule), computed in 64 bits and capped at
    /// kMaxCoins; -1 for kinds that are not for sale.
    int32_t PriceCoculator(int _type) const;
    /// Owned balls of `_type`, or 0 for a number that is no kind.
    int32_t OwnedBalls(int _type) const;

    /// `coins` held to the range of a balance, 0 to kMaxCoins.
    static int32_t ClampCoins(int64_t coins);

    /// Writes one saved value at once (with the kept run, when there is one); nothing while a kept
    /// run is played again. Every change of a saved value goes through here.
    void Save(const char* key, int32_t value);
    /// A kept run is being played again.
    static bool Replaying();

private:
    static std::array<int32_t, kBallKindCount> FirstOwned();
    /// A saved value outside its range (an edited or damaged save) is not used: the key reads as its
    /// default, with one line in the log.
    int32_t LoadInRange(const char* key, int32_t defaultValue, int32_t lowest, int32_t highest);
};

} // namespace bb

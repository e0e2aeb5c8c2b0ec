#include "core/GameManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Services.h"
#include "shell/RunKeeper.h"

namespace bb {

void GameManager::Awake() {
    PreferenceStore& prefs = engine().prefs();
    // The wipe comes before the first read, so the loads below find no saved keys and take their
    // defaults.
    if (isInitAllData) prefs.DeleteAll();
    Instance = this;
    engine().time().targetFrameRate = 60;
    isTutorialFinish = prefs.GetBool("isTutorialFinish", false);
    CoinDataLoad();
    BallDataLoad();
    BestScoreLoad();
}

void GameManager::TutorialFinish() {
    isTutorialFinish = true;
    Save("isTutorialFinish", 1);
}

// An outside value gives the default, not the nearest limit: a saved i_coin of -5 loads as 1, not
// 0. Nothing is written here, so the bad number stays stored until that key is next saved.
int32_t GameManager::LoadInRange(const char* key, int32_t defaultValue, int32_t lowest, int32_t highest) {
    PreferenceStore& prefs = engine().prefs();
    const int32_t value = prefs.GetInt(key, defaultValue);
    if (value >= lowest && value <= highest) return value;
    Log().Error("Saved progress: \"" + std::string(key) + "\" = " + std::to_string(value) + " is outside " +
                std::to_string(lowest) + " to " + std::to_string(highest) + "; using " +
                std::to_string(defaultValue));
    return defaultValue;
}

// Takes 64 bits so that a sum past the 32-bit range arrives whole and can still be cut to the
// limit.
int32_t GameManager::ClampCoins(int64_t coins) {
    return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, kMaxCoins));
}

void GameManager::CoinDataLoad() {
    i_coin = LoadInRange("i_coin", 1, 0, kMaxCoins);
}

void GameManager::CoinDataSave() {
    Save("i_coin", i_coin);
}

std::array<int32_t, kBallKindCount> GameManager::FirstOwned() {
    std::array<int32_t, kBallKindCount> owned{};
    for (int kind = 0; kind < kBallKindCount; ++kind)
        owned[static_cast<size_t>(kind)] = kBallKindRules[kind].leastOwned;
    return owned;
}

void GameManager::BallDataLoad() {
    // A volley needs at least one normal ball: without one the first shot never ends.
    for (int kind = 0; kind < kBallKindCount; ++kind) {
        const BallKindRule& rule = kBallKindRules[kind];
        // leastOwned is both the default and the lower limit, so a saved count of 0 normal balls
        // loads as 1.
        ownedBalls[static_cast<size_t>(kind)] =
            LoadInRange(rule.savedKey, rule.leastOwned, rule.leastOwned, kMaxOwnedBalls);
    }
    isHapticOn = engine().prefs().GetBool("isHapticOn", true);
}

void GameManager::BestScoreLoad() {
    i_bestScore = LoadInRange("i_bestScore", 0, 0, std::numeric_limits<int32_t>::max());
}

void GameManager::BestScoreSave(int32_t _score) {
    // A kept run played again submitted its record when it was first played.
    if (_score > i_bestScore && !Replaying()) {
        Services& services = engine().services();
        services.leaderboard->SubmitScore(services.settings.leaderboardId, _score, nullptr);
    }
    i_bestScore = _score;
    Save("i_bestScore", i_bestScore);
}

void GameManager::BallGetDataSave(int _type) {
    if (!IsBallKind(_type)) return;
    int32_t& count = ownedBalls[static_cast<size_t>(_type)];
    // Never more than the next launch would accept.
    if (count >= kMaxOwnedBalls) return;
    Save(kBallKindRules[_type].savedKey, ++count);
}

void GameManager::HapticONOFF() {
    isHapticOn = !isHapticOn;
    Save("isHapticOn", isHapticOn ? 1 : 0);
}

bool GameManager::Replaying() {
    return RunKeeper::Instance && RunKeeper::Instance->replaying();
}

void GameManager::Save(const char* key, int32_t value) {
    // While a kept run is played again the store already holds every value the replay arrives at.
    if (Replaying()) return;
    PreferenceStore& prefs = engine().prefs();
    // The kept run is written in the same transaction as the change.
    PreferenceBatch batch(prefs);
    prefs.SetInt(key, value);
    if (RunKeeper::Instance) RunKeeper::Instance->ProgressSaved();
}

int32_t GameManager::OwnedBalls(int _type) const {
    return IsBallKind(_type) ? ownedBalls[static_cast<size_t>(_type)] : 0;
}

// With 3 bomb balls owned, the next costs 200 + 200 x 3 = 800.
int32_t GameManager::PriceCoculator(int _type) const {
    if (!IsBallKind(_type) || !kBallKindRules[_type].forSale) return -1;
    const BallKindRule& rule = kBallKindRules[_type];
    // In 64 bits: a price never wraps round to a small or negative one.
    return ClampCoins(int64_t{rule.priceBase} + int64_t{rule.pricePerOwned} * OwnedBalls(_type));
}

} // namespace bb

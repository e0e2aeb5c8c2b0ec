#include "core/GameManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/BallKind.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Services.h"

namespace bb {

void GameManager::Awake() {
    PreferenceStore& prefs = engine().prefs();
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
    engine().prefs().SetBool("isTutorialFinish", true);
}

int32_t GameManager::LoadInRange(const char* key, int32_t defaultValue, int32_t lowest, int32_t highest) {
    PreferenceStore& prefs = engine().prefs();
    const int32_t value = prefs.GetInt(key, defaultValue);
    if (value >= lowest && value <= highest) return value;
    Log().Error("Saved progress: \"" + std::string(key) + "\" = " + std::to_string(value) + " is outside " +
                std::to_string(lowest) + " to " + std::to_string(highest) + "; using " +
                std::to_string(defaultValue));
    return defaultValue;
}

int32_t GameManager::ClampCoins(int64_t coins) {
    return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, kMaxCoins));
}

void GameManager::CoinDataLoad() {
    i_coin = LoadInRange("i_coin", 1, 0, kMaxCoins);
}

void GameManager::CoinDataSave() {
    engine().prefs().SetInt("i_coin", i_coin);
}

void GameManager::BallDataLoad() {
    // A volley needs at least one normal ball: without one the first shot never ends.
    i_normalBallCount = LoadInRange("i_normalBallCount", 1, 1, kMaxOwnedBalls);
    i_bombBallCount = LoadInRange("i_bombBallCount", 0, 0, kMaxOwnedBalls);
    i_lazerHorizonBallCount = LoadInRange("i_lazerHorizonBallCount", 0, 0, kMaxOwnedBalls);
    i_lazerVerticalBallCount = LoadInRange("i_lazerVerticalBallCount", 0, 0, kMaxOwnedBalls);
    i_lazerAllBallCount = LoadInRange("i_lazerAllBallCount", 0, 0, kMaxOwnedBalls);
    isHapticOn = engine().prefs().GetBool("isHapticOn", true);
}

void GameManager::BestScoreLoad() {
    i_bestScore = LoadInRange("i_bestScore", 0, 0, std::numeric_limits<int32_t>::max());
}

void GameManager::BestScoreSave(int32_t _score) {
    if (_score > i_bestScore) {
        Services& services = engine().services();
        services.leaderboard->SubmitScore(services.settings.leaderboardId, _score, nullptr);
    }
    i_bestScore = _score;
    engine().prefs().SetInt("i_bestScore", i_bestScore);
}

void GameManager::BallGetDataSave(int _type) {
    int32_t* count = nullptr;
    const char* key = nullptr;
    switch (_type) {
    case kBallNormal:
        count = &i_normalBallCount;
        key = "i_normalBallCount";
        break;
    case kBallBomb:
        count = &i_bombBallCount;
        key = "i_bombBallCount";
        break;
    case kBallLazerHorizon:
        count = &i_lazerHorizonBallCount;
        key = "i_lazerHorizonBallCount";
        break;
    case kBallLazerVertical:
        count = &i_lazerVerticalBallCount;
        key = "i_lazerVerticalBallCount";
        break;
    case kBallLazerAll:
        count = &i_lazerAllBallCount;
        key = "i_lazerAllBallCount";
        break;
    default:
        return;
    }
    // Never more than the next launch would accept.
    if (*count >= kMaxOwnedBalls) return;
    engine().prefs().SetInt(key, ++*count);
}

void GameManager::HapticONOFF() {
    isHapticOn = !isHapticOn;
    engine().prefs().SetBool("isHapticOn", isHapticOn);
}

int32_t GameManager::OwnedBalls(int _type) const {
    switch (_type) {
    case kBallNormal:
        return i_normalBallCount;
    case kBallBomb:
        return i_bombBallCount;
    case kBallLazerHorizon:
        return i_lazerHorizonBallCount;
    case kBallLazerVertical:
        return i_lazerVerticalBallCount;
    case kBallLazerAll:
        return i_lazerAllBallCount;
    default:
        return 0;
    }
}

int32_t GameManager::PriceCoculator(int _type) const {
    // In 64 bits: a price never wraps round to a small or negative one.
    const int64_t n = OwnedBalls(_type);
    int64_t price;
    switch (_type) {
    case kBallNormal:
        price = 50 * n;
        break;
    case kBallBomb:
        price = 200 * n + 200;
        break;
    case kBallLazerHorizon:
    case kBallLazerVertical:
        price = 300 * n + 300;
        break;
    default:
        return -1;
    }
    return ClampCoins(price);
}

} // namespace bb

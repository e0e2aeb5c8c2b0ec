#include "core/GameManager.h"

#include "core/BallKind.h"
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

void GameManager::CoinDataLoad() {
    i_coin = engine().prefs().GetInt("i_coin", 1);
}

void GameManager::CoinDataSave() {
    engine().prefs().SetInt("i_coin", i_coin);
}

void GameManager::BallDataLoad() {
    PreferenceStore& prefs = engine().prefs();
    i_normalBallCount = prefs.GetInt("i_normalBallCount", 1);
    i_bombBallCount = prefs.GetInt("i_bombBallCount", 0);
    i_lazerHorizonBallCount = prefs.GetInt("i_lazerHorizonBallCount", 0);
    i_lazerVerticalBallCount = prefs.GetInt("i_lazerVerticalBallCount", 0);
    i_lazerAllBallCount = prefs.GetInt("i_lazerAllBallCount", 0);
    isHapticOn = prefs.GetBool("isHapticOn", true);
}

void GameManager::BestScoreLoad() {
    i_bestScore = engine().prefs().GetInt("i_bestScore", 0);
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
    PreferenceStore& prefs = engine().prefs();
    switch (_type) {
    case kBallNormal:
        prefs.SetInt("i_normalBallCount", ++i_normalBallCount);
        break;
    case kBallBomb:
        prefs.SetInt("i_bombBallCount", ++i_bombBallCount);
        break;
    case kBallLazerHorizon:
        prefs.SetInt("i_lazerHorizonBallCount", ++i_lazerHorizonBallCount);
        break;
    case kBallLazerVertical:
        prefs.SetInt("i_lazerVerticalBallCount", ++i_lazerVerticalBallCount);
        break;
    case kBallLazerAll:
        prefs.SetInt("i_lazerAllBallCount", ++i_lazerAllBallCount);
        break;
    default:
        break;
    }
}

void GameManager::HapticONOFF() {
    isHapticOn = !isHapticOn;
    engine().prefs().SetBool("isHapticOn", isHapticOn);
}

int32_t GameManager::PriceCoculator(int _type) const {
    switch (_type) {
    case kBallNormal:
        return 50 * i_normalBallCount;
    case kBallBomb:
        return 200 * i_bombBallCount + 200;
    case kBallLazerHorizon:
        return 300 * i_lazerHorizonBallCount + 300;
    case kBallLazerVertical:
        return 300 * i_lazerVerticalBallCount + 300;
    default:
        return -1;
    }
}

} // namespace bb

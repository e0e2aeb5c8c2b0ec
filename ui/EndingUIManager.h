// The screen after a run: score and best score, and the choice between the plain coin reward (the
// score) and the ad reward (the score times 2 to 5). Either reward returns to the home screen, once
// per run.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class Button;
class ButtonInput;
class GameObject;
class Text;

class EndingUIManager : public Behaviour {
public:
    explicit EndingUIManager(GameObject& owner) : Behaviour(owner) {}

    Text* tmp_scoreValue = nullptr;
    Text* tmp_bestScoreValue = nullptr;
    Text* tmp_coinGetValue = nullptr;
    Text* tmp_coinGetAdValue = nullptr;
    Text* tmp_adUPValue = nullptr;
    bool isBestScore = false;
    int32_t i_score = 0;
    int32_t iMultipleValue = 0;
    GameObject* go_new = nullptr;
    Button* btn_getCoin = nullptr;
    Button* btn_getCoinAd = nullptr;
    /// The play buttons, held from the plain reward until its interstitial is asked for (scene
    /// setting).
    ButtonInput* buttonInput = nullptr;

    /// Fills the screen for a finished run and arms both reward buttons.
    void TextSetting(int32_t score);
    void GetBtnCoinGet();
    void GetBtnCoinGetAD();
    /// The ending-coins ad paid out: the multiplied reward, no interstitial.
    void CoinGetADSuccess();
    /// Both reward buttons are pressable while this run's reward is still to take and no ad payout
    /// is pending.
    void RewardButtonSetting();

    int32_t TargetValueSetting() const;
    int32_t AdsValue() const;
    bool IsNewRecord();
    void InterstitialCall();

private:
    void TakeCoins(int32_t coins);
    /// Set when this run's ending coins have been paid; a run pays them at most once, even when the
    /// ad service reports a reward twice.
    bool rewardTaken_ = true;
};

} // namespace bb

// The in-play display: coin balance and score with their animations, the end of a run (game-over
// popup with its one revive, hand-over to the ending screen), the ad-failure popup, the return button
// of a long volley, the upgrade row's refresh, and the animation player that moves the interface
// between its screens.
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
#include "ui/Popup.h"

namespace bb {

class AnimationPlayer;
class BallUpgradeButton;
class Button;
class EndingUIManager;
class Image;
class RectTransform;
class Text;

class InGameUIManager : public Behaviour, public HasInstance<InGameUIManager> {
public:
    explicit InGameUIManager(GameObject& owner) : Behaviour(owner) {}

    Text* tmp_coinValue = nullptr;
    Text* tmp_scoreValue = nullptr;
    EndingUIManager* endingUIManager = nullptr;
    /// True while the run still has its one revive.
    bool isFirstGameOver = false;
    int32_t i_score = 0;
    AnimationPlayer* animator = nullptr;
    /// Entry k sells ball kind k; empty for the kinds that are not for sale.
    std::array<BallUpgradeButton*, kBallKindCount> ballUpBtn{};
    Button* btn_return = nullptr;
    Image* img_fade_adfail = nullptr;
    RectTransform* rt_popupAdFail = nullptr;
    Image* img_fade_gameover = nullptr;
    RectTransform* rt_popup_gameover = nullptr;
    /// The game-over popup's two choices (scene settings), held while an ad payout is on its way.
    Button* btn_gameOverOnemoreAd = nullptr;
    Button* btn_noThanks = nullptr;
    bool isGameOver = false;

    void OnEnable() override;

    /// The only way the coin balance changes: saves at once, then animates the label (a count-up for
    /// a gain, a jump for a spend). Callers that spend check the balance first. The balance stays
    /// within 0 to GameManager::kMaxCoins: a gain beyond the top stops there.
    void CoinValueChange(int value);
    void CoinScoreInit();
    void ScoreValueChange();
    /// A box crossed the dead line. The first time in a run opens the one-more offer; after a revive
    /// the run ends at once.
    void GameOverON();
    /// The one-more ad paid out: the lowest lines go and the player aims again.
    void GameOneMoreAdSuccess();
    /// A rewarded ad was asked for while none was ready.
    void AdFailPopupON();
    void UpgradeButtonSetting();
    void ReturnButtonON(bool on);
    /// Clears the field and moves the interface to the ending screen.
    void EndingON();
    void JustEND();

    void GetBtnGameOverOnemoreAd();
    void GetBtnNoThanks();
    /// The game-over popup's choices are pressable exactly when no ad payout is pending: a decline
    /// in the half second before an earned revive would drop it.
    void GameOverButtonSetting();
    void GetBtnAdFailPopupClose();
    /// The return button: locks itself and calls the running volley back.
    void GetBtnReturn();

    void CoinSetting();
    void IntroSoundON();

    /// A run has been started and is neither over nor waiting on its game-over popup.
    bool IsRunInPlay() const { return runStarted_ && !isGameOver; }

    /// State of the running count-up, for the dump: the value shown last.
    bool isCoinCounting() const { return coinCounting_; }
    /// The run went to the ending screen (true until the next run starts).
    bool runEnded() const { return runEnded_; }

private:
    Routine CoinAddUpdateAnim(int32_t prevCValue, int32_t nowCoin);
    void CoinUseUpdateAnim(int32_t nowCoin);
    void CoinLabelPulse();
    void GameOverEndAnimON();
    void GameoverClose();

    Popup gameOverPopup_{0.8f, 0.3f, 0.2f, Ease::OutBack};
    Popup adFailPopup_{0.8f, 0.2f, 0.2f, Ease::Linear};
    RoutineId coinRoutine_{};
    /// The run went to the ending screen: a late one-more payout or a second decline changes nothing.
    bool runEnded_ = false;
    bool runStarted_ = false;
    bool coinCounting_ = false;
};

} // namespace bb

// The in-play display: coin balance and score with their animations, the end of a run, the return
// button of a long volley, and the animation player that moves the interface between its screens.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class AnimationPlayer;
class Button;
class Text;

class InGameUIManager : public Behaviour, public HasInstance<InGameUIManager> {
public:
    explicit InGameUIManager(GameObject& owner) : Behaviour(owner) {}

    Text* tmp_coinValue = nullptr;
    Text* tmp_scoreValue = nullptr;
    /// True while the run still has its one revive.
    bool isFirstGameOver = false;
    int32_t i_score = 0;
    AnimationPlayer* animator = nullptr;
    Button* btn_return = nullptr;
    bool isGameOver = false;

    void OnEnable() override;

    void CoinScoreInit();
    void ScoreValueChange();
    /// A box crossed the dead line. The first time in a run the run waits for the one-more offer
    /// (its popup comes with the progression screens); after a revive the run ends at once.
    void GameOverON();
    void JustEND();
    /// Clears the field and moves the interface to the ending screen.
    void EndingON();
    void ReturnButtonON(bool on);
    /// The return button: locks itself and calls the running volley back.
    void GetBtnReturn();
    void CoinSetting();
    void IntroSoundON();
};

} // namespace bb

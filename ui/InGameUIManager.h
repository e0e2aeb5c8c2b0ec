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
    /// A box crossed the dead line. The game-over popup comes with the progression screens; until
    /// then the run is marked over and waits.
    void GameOverON();
    void ReturnButtonON(bool on);
    void CoinSetting();
    void IntroSoundON();
};

} // namespace bb

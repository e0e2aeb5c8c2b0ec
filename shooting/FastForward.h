// Fast forward for a long volley: a volley leaves at 0.3 s a ball, so 500 balls take 150 s to leave.
// While a volley is out its button runs the game at 2x, then 4x (a third press goes back to 1x); the
// last ball back ends it, and nothing after the volley (the next row, a popup, the next run) ever
// runs fast. The engine runs whole game frames back to back at a higher scale, so the balls follow
// the same paths as at 1x.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class Button;
class Text;

class FastForward : public Behaviour, public HasInstance<FastForward> {
public:
    explicit FastForward(GameObject& owner) : Behaviour(owner) {}

    /// Shown while a volley is out, hidden otherwise.
    Button* btn_fastForward = nullptr;
    /// The speed the game runs at: "1x", "2x" or "4x".
    Text* tmp_speed = nullptr;

    /// A reloaded scene starts at 1x, whatever the last one was left at.
    void OnEnable() override;
    void OnDestroy() override;

    /// A volley has been fired: the button comes up at 1x.
    void VolleyOut();
    /// The button: 1x to 2x to 4x, and back to 1x.
    void GetBtnFastForward();
    /// 1x, button hidden: the last ball is back.
    void SpeedReset();

private:
    void SetSpeed(float scale);
};

} // namespace bb

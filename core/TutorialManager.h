// The first-shot tutorial overlay: plays its animation states.
#pragma once

#include "platform/AnimationPlayer.h"
#include "platform/Behaviour.h"

namespace bb {

class TutorialManager : public Behaviour {
public:
    explicit TutorialManager(GameObject& owner) : Behaviour(owner) {}

    /// Set in the scene; taken from the overlay's own object on first use when not.
    AnimationPlayer* animator = nullptr;

    void StartTutorial();
    void EndTutorial();

private:
    void EnsureAnimator();
};

} // namespace bb

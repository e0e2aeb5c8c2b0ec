// Starts the scene in stages: activates the objects under it one per frame, in child order, so the
// managers others depend on are up first.
//
// Names on the game side are kept as they stand: the field prefixes (i_, f_, is, tmp_, btn_, ...), the
// handler names (GetBtn..., ...Success, the delayed calls' names) and their spellings, misspellings
// included (BallSelectPopupManaber, RetrunONInvoke, lazerAlllBall). The saved keys, the scene, the
// state dump and the scripts are written against them: do not tidy them.
#pragma once

#include "platform/Behaviour.h"
#include "platform/InlineFunction.h"

namespace bb {

class Loader : public Behaviour {
public:
    explicit Loader(GameObject& owner) : Behaviour(owner) {}

    /// Runs once the last object has been started: the scene is ready for the player.
    InlineFunction<void(), 32> onLoaded;

    void OnEnable() override;
    Routine LoadingON();
};

} // namespace bb

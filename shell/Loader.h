// Starts the scene in stages: activates the objects under it one per frame, in child order, so the
// managers others depend on are up first.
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

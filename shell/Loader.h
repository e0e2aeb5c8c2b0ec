// Starts the scene in stages: activates the objects under it one per frame, in child order, so the
// managers others depend on are up first.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class Loader : public Behaviour {
public:
    explicit Loader(GameObject& owner) : Behaviour(owner) {}

    void OnEnable() override;
    Routine LoadingON();
};

} // namespace bb

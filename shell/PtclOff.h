// Switches a pooled particle effect off when its particles have finished, which hands it back to its
// pool. A looping system never stops, so it is never switched off.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class ParticleSystem;

class PtclOff : public Behaviour {
public:
    explicit PtclOff(GameObject& owner) : Behaviour(owner) {}

    ParticleSystem* particle = nullptr;

    void OnEnable() override;
    void Update() override;
};

} // namespace bb

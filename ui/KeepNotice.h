// The home screen's line for progress that cannot be kept: shown while the preference store says
// what the player does now will not outlast this visit (storage refused, a write failing), hidden
// as soon as it can keep it again.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class KeepNotice : public Behaviour {
public:
    explicit KeepNotice(GameObject& owner) : Behaviour(owner) {}

    /// The line itself, a child of this object.
    GameObject* go_line = nullptr;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

} // namespace bb

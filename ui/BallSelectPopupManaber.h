// The reward ball selection popup that a destroyed special box earns.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class BallSelectPopupManaber : public Behaviour, public HasInstance<BallSelectPopupManaber> {
public:
    explicit BallSelectPopupManaber(GameObject& owner) : Behaviour(owner) {}

    bool isOpened = false;

    void OnEnable() override { Instance = this; }
    /// Chooses the offers, plays the opening animation and marks the popup opened.
    void OpenPopup();
};

} // namespace bb

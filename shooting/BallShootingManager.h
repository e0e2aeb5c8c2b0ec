// Turns one release of the aim pad into a volley, and keeps the volley list: one ball kind per ball
// the player has in this run, fired in list order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"

namespace bb {

class Text;

class BallShootingManager : public Behaviour, public HasInstance<BallShootingManager> {
public:
    explicit BallShootingManager(GameObject& owner) : Behaviour(owner) {}

    /// Shows "x" and the ball count.
    Text* tmp_ballCount = nullptr;
    std::vector<int32_t> list_i_ballIndex;

    void OnEnable() override;

    void SettingInit();
    void BallDataInit();
};

} // namespace bb

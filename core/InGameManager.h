// The state of one run: row counter, hit-point level and density of the next row, the every-fifth
// special flag and the rewards pending from destroyed special boxes. Every row is requested through
// NewBoxSpawn, which then advances the difficulty by one step.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"

namespace bb {

class TutorialManager;

class InGameManager : public Behaviour, public HasInstance<InGameManager> {
public:
    explicit InGameManager(GameObject& owner) : Behaviour(owner) {}

    /// Active while the player may aim.
    GameObject* touchPanel = nullptr;
    int32_t i_special = 0;
    int32_t i_count = 0;
    int32_t i_hpLevel = 0;
    float f_boxCountBalance = 0.4f;
    TutorialManager* tutorialManager = nullptr;
    bool isSpecial = false;

    void OnEnable() override;

    void GameInit();
    /// Off at once; on only in the aiming phase (see IsAimingPhase), so a popup closing or a row's
    /// hand-over that comes at the wrong moment cannot open aiming over something else.
    void TouchPadONOFF(bool _isON);
    /// The player may aim: a run in play, no volley out, no reward popup open and the latest row in
    /// place.
    bool IsAimingPhase() const;
    void NewBoxSpawn();
    void TutorialStart();
    void TutorialEndByFirstShooting();
    void HPLevelUpdate();
};

} // namespace bb

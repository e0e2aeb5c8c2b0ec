#include "core/InGameManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/TutorialManager.h"
#include "field/BoxSpawnManager.h"
#include "platform/GameObject.h"
#include "shell/RunKeeper.h"
#include "shooting/BallShootingManager.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/InGameUIManager.h"

namespace bb {

void InGameManager::OnEnable() {
    Instance = this;
    TouchPadONOFF(false);
    GameInit();
}

void InGameManager::GameInit() {
    i_count = 0;
    // The loader starts the volley before the run state: the run is built from its list.
    BallShootingManager* shooting = BallShootingManager::Expected();
    if (shooting) shooting->BallDataInit();
    isSpecial = false;
    i_hpLevel = shooting ? static_cast<int32_t>(shooting->list_i_ballIndex.size()) : 0;
    f_boxCountBalance = 0.4f;
    i_special = 0;
}

void InGameManager::TouchPadONOFF(bool _isON) {
    // Several callers ask for aiming (the row's hand-over, the popup's close, the revive) and they
    // can come in any order around a popup or an ending; only the aiming phase lets it on.
    if (_isON && !IsAimingPhase()) return;
    if (!touchPanel) return;
    const bool starts = _isON && !touchPanel->activeSelf();
    touchPanel->SetActive(_isON);
    // Aiming coming on starts a turn: the run in progress is kept from here.
    if (starts && RunKeeper::Instance) RunKeeper::Instance->TurnStarted();
}

bool InGameManager::IsAimingPhase() const {
    const InGameUIManager* hud = InGameUIManager::Expected();
    if (!hud || !hud->IsRunInPlay()) return false;
    if (BallShootingManager::Expected() && BallShootingManager::Instance->IsVolleyOut()) return false;
    if (BallSelectPopupManaber::Expected() && BallSelectPopupManaber::Instance->isOpened) return false;
    if (BoxSpawnManager::Expected() && BoxSpawnManager::Instance->IsRowComing()) return false;
    return true;
}

void InGameManager::NewBoxSpawn() {
    bool special = i_count == 0 || isSpecial;
    if (BoxSpawnManager::Expected())
        BoxSpawnManager::Instance->BoxSpawn(f_boxCountBalance, i_hpLevel, special);
    HPLevelUpdate();
    if (i_special >= 1) {
        TouchPadONOFF(false);
        if (BallSelectPopupManaber::Expected()) BallSelectPopupManaber::Instance->OpenPopup();
    }
    if (GameManager::Expected() && !GameManager::Instance->isTutorialFinish)
        Invoke(BB_METHOD(TutorialStart), 1.0f);
}

void InGameManager::TutorialStart() {
    // A shot fired within a second of the request has finished the tutorial already; showing the
    // overlay then would leave it up for the whole run.
    if (!tutorialManager || (GameManager::Expected() && GameManager::Instance->isTutorialFinish)) return;
    tutorialManager->gameObject().SetActive(true);
    tutorialManager->StartTutorial();
}

void InGameManager::TutorialEndByFirstShooting() {
    if (tutorialManager) {
        tutorialManager->EndTutorial();
        tutorialManager->gameObject().SetActive(false);
    }
    if (GameManager::Expected()) GameManager::Instance->TutorialFinish();
}

void InGameManager::HPLevelUpdate() {
    i_count += 1;
    i_hpLevel += 1;
    isSpecial = i_count % 5 == 0;
    f_boxCountBalance = std::min(f_boxCountBalance + 0.01f, 0.7f);
}

} // namespace bb

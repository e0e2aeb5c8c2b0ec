#include "ui/BallUpgradeButton.h"

#include "core/BallKind.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

void BallUpgradeButton::SettingStart(int kind) {
    i_type = kind;
    BallImgSetting();
    UpgradeBtnSetting();
}

void BallUpgradeButton::BallImgSetting() {
    GameManager* gm = GameManager::Instance;
    BallShootingManager* shooting = BallShootingManager::Instance;
    if (!gm) return;
    const Sprite* sprite = nullptr;
    switch (i_type) {
    case kBallNormal:
        i_ballCount = gm->i_normalBallCount;
        if (shooting) sprite = shooting->sp_normal;
        break;
    case kBallBomb:
        i_ballCount = gm->i_bombBallCount;
        if (shooting) sprite = shooting->sp_bomb;
        break;
    case kBallLazerHorizon:
        i_ballCount = gm->i_lazerHorizonBallCount;
        if (shooting) sprite = shooting->sp_lzHo;
        break;
    case kBallLazerVertical:
        i_ballCount = gm->i_lazerVerticalBallCount;
        if (shooting) sprite = shooting->sp_lzVertical;
        break;
    default:
        break;
    }
    if (img_ball && sprite) img_ball->sprite = sprite;
    if (tmp_ballCount) tmp_ballCount->SetText(FormatBallCount(i_ballCount));
}

void BallUpgradeButton::UpgradeBtnSetting() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    i_upPrice = gm->PriceCoculator(i_type);
    if (tmp_upPrice) tmp_upPrice->SetText(FormatN0(static_cast<long long>(i_upPrice)));
    const bool affordable = gm->i_coin >= i_upPrice;
    if (btn_upgrade) btn_upgrade->interactable = affordable;
    if (cg_btn) cg_btn->alpha = affordable ? 1.0f : 0.5f;
}

void BallUpgradeButton::GettBtnThis() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The price is checked now, against the balance and the counts of this moment: the pressable
    // state was set at the last refresh, and a press can come in the same frame as a spend.
    i_upPrice = gm->PriceCoculator(i_type);
    if (gm->i_coin < i_upPrice) {
        UpgradeBtnSetting();
        return;
    }
    if (SoundManager::Instance) SoundManager::Instance->PlayEffect("gettBall");
    InGameUIManager* hud = InGameUIManager::Instance;
    if (hud) hud->CoinValueChange(-i_upPrice);
    gm->BallGetDataSave(i_type);
    ButtonRefresh();
    // The rest of the row must not stay pressable at a price the balance no longer covers.
    if (hud) {
        for (BallUpgradeButton* other : hud->ballUpBtn) {
            if (other && other != this) other->UpgradeBtnSetting();
        }
    }
}

void BallUpgradeButton::ButtonRefresh() {
    if (BallShootingManager::Instance) BallShootingManager::Instance->BallDataInit();
    BallImgSetting();
    UpgradeBtnSetting();
}

} // namespace bb

#include "ui/BallUpgradeButton.h"

#include "core/BallKind.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/Engine.h"
#include "platform/prefs/PreferenceBatch.h"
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
    GameManager* gm = GameManager::Expected();
    if (!gm) return;
    if (IsBallKind(i_type)) {
        i_ballCount = gm->OwnedBalls(i_type);
        // The row shows the launcher's look of each kind.
        const BallShootingManager* shooting = BallShootingManager::Expected();
        const Sprite* sprite = shooting ? shooting->ballSprites[static_cast<size_t>(i_type)] : nullptr;
        if (img_ball && sprite) img_ball->sprite = sprite;
    }
    if (tmp_ballCount) tmp_ballCount->SetText(FormatBallCount(i_ballCount));
}

void BallUpgradeButton::UpgradeBtnSetting() {
    GameManager* gm = GameManager::Expected();
    if (!gm) return;
    i_upPrice = gm->PriceCoculator(i_type);
    if (tmp_upPrice) tmp_upPrice->SetText(FormatN0(static_cast<long long>(i_upPrice)));
    // A kind at its limit is sold out: the next launch would not accept one more.
    const bool pressable = gm->i_coin >= i_upPrice && gm->OwnedBalls(i_type) < GameManager::kMaxOwnedBalls;
    if (btn_upgrade) btn_upgrade->interactable = pressable;
    if (cg_btn) cg_btn->alpha = pressable ? 1.0f : 0.5f;
}

void BallUpgradeButton::GettBtnThis() {
    GameManager* gm = GameManager::Expected();
    if (!gm) return;
    // The price is checked now, against the balance and the counts of this moment: the pressable
    // state was set at the last refresh, and a press can come in the same frame as a spend.
    i_upPrice = gm->PriceCoculator(i_type);
    // A kind at its limit takes no more, so it must not take the coins either.
    if (gm->i_coin < i_upPrice || gm->OwnedBalls(i_type) >= GameManager::kMaxOwnedBalls) {
        UpgradeBtnSetting();
        return;
    }
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect("gettBall");
    InGameUIManager* hud = InGameUIManager::Expected();
    {
        // The coins and the ball reach the disk together: a crash between them must not take the
        // coins and lose the ball.
        PreferenceBatch purchase(engine().prefs());
        if (hud) hud->CoinValueChange(-i_upPrice);
        gm->BallGetDataSave(i_type);
    }
    ButtonRefresh();
    // The rest of the row must not stay pressable at a price the balance no longer covers.
    if (hud) {
        for (BallUpgradeButton* other : hud->ballUpBtn) {
            if (other && other != this) other->UpgradeBtnSetting();
        }
    }
}

void BallUpgradeButton::ButtonRefresh() {
    if (BallShootingManager::Expected()) BallShootingManager::Instance->BallDataInit();
    BallImgSetting();
    UpgradeBtnSetting();
}

} // namespace bb

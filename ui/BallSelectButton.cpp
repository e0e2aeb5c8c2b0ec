#include "ui/BallSelectButton.h"

#include "core/BallKind.h"
#include "field/BoxSpawnManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "ui/BallSelectPopupManaber.h"

namespace bb {

namespace {

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetSprite(Image* image, const Sprite* sprite) {
    if (image) image->sprite = sprite;
}

void SetLabel(Text* label, const char* text) {
    if (label) label->SetText(text);
}

void AddBalls(int kind, int count) {
    if (BallShootingManager::Instance) BallShootingManager::Instance->BallAdd(kind, count);
}

void RemoveLines() {
    if (BoxSpawnManager::Instance) BoxSpawnManager::Instance->RemoveLines();
}

// Counts as the offer labels show them; literals, so drawing an offer builds no string.
const char* CountLabel(int32_t count) {
    switch (count) {
    case 1:
        return "x1";
    case 2:
        return "x2";
    case 3:
        return "x3";
    case 5:
        return "x5";
    default:
        return "";
    }
}

} // namespace

void BallSelectButton::ButtonSetting(int type, bool isAdBall) {
    i_type = type;
    isAdItem = isAdBall;
    ImageSetting();
}

void BallSelectButton::OneBall(const Sprite* ball, const Sprite* info, int32_t kind, int32_t count, bool ad) {
    SetShown(go_oneball, true);
    SetShown(go_twoballs, false);
    SetShown(go_adIcon, ad);
    SetSprite(img_ball, ball);
    SetSprite(img_ballInfo, info);
    SetLabel(tmp_ballCount, CountLabel(count));
    i_ballType = kind;
    i_count = count;
}

void BallSelectButton::TwoBalls(const char* normals, const char* bombs) {
    SetShown(go_oneball, false);
    SetShown(go_twoballs, true);
    SetShown(go_adIcon, true);
    SetSprite(img_ballInfo, sp_normalBomb);
    SetLabel(tmp_ballCountTwo0, normals);
    SetLabel(tmp_ballCountTwo1, bombs);
}

void BallSelectButton::LineRemoval(const Sprite* info, bool withBalls, const char* count) {
    SetShown(go_oneball, withBalls);
    SetShown(go_twoballs, false);
    SetShown(go_adIcon, withBalls);
    SetSprite(img_ballInfo, info);
    if (!withBalls) return;
    SetSprite(img_ball, sp_normalBall);
    SetLabel(tmp_ballCount, count);
}

void BallSelectButton::ImageSetting() {
    switch (i_type) {
    case 0:
        OneBall(sp_normalBall, sp_normal, kBallNormal, 3, false);
        break;
    case 1:
        OneBall(sp_bombBall, sp_bomb, kBallBomb, 1, false);
        break;
    case 2:
        OneBall(sp_lzHorizonBall, sp_lzHorizon, kBallLazerHorizon, 1, false);
        break;
    case 3:
        OneBall(sp_lzVerticalBall, sp_lzVertical, kBallLazerVertical, 1, false);
        break;
    case 4:
        LineRemoval(sp_removeLine, false, nullptr);
        break;
    case 10:
        OneBall(sp_normalBall, sp_normal, kBallNormal, 5, false);
        break;
    case 11:
        OneBall(sp_bombBall, sp_bomb, kBallBomb, 2, false);
        break;
    case 12:
        OneBall(sp_lzHorizonBall, sp_lzHorizon, kBallLazerHorizon, 2, false);
        break;
    case 13:
        OneBall(sp_lzVerticalBall, sp_lzVertical, kBallLazerVertical, 2, false);
        break;
    case 20:
        OneBall(sp_lzAllBall, sp_lzAll, kBallLazerAll, 1, true);
        break;
    case 21:
        OneBall(sp_lzAllBall, sp_lzAll, kBallLazerAll, 2, true);
        break;
    case 30:
        TwoBalls("x3", "x1");
        break;
    case 31:
        TwoBalls("x5", "x2");
        break;
    case 40:
        LineRemoval(sp_removeLineAndBall, true, "x3");
        break;
    case 41:
        LineRemoval(sp_removeLineAndBall, true, "x5");
        break;
    default:
        break;
    }
}

void BallSelectButton::GetBtnThis() {
    if (SoundManager::Instance) SoundManager::Instance->PlayEffect("btn");
    BallSelectPopupManaber* popup = BallSelectPopupManaber::Instance;
    if (isAdItem) {
        // The selection stays open under the prompt.
        if (popup) popup->GetBallPopupOpen();
        return;
    }
    if (i_type == 4)
        RemoveLines();
    else
        AddBalls(i_ballType, i_count);
    if (popup) popup->CloseAnim();
}

void BallSelectButton::AdSuccess() {
    // Lines go before the popup closes: a removal that leaves a reward pending switches aiming off,
    // and the close must be what switches it back on.
    if (i_type == 40 || i_type == 41) RemoveLines();
    if (BallSelectPopupManaber::Instance) BallSelectPopupManaber::Instance->CloseAnim();
    switch (i_type) {
    case 20:
    case 21:
        AddBalls(i_ballType, i_count);
        break;
    case 30:
        AddBalls(kBallNormal, 3);
        AddBalls(kBallBomb, 1);
        break;
    case 31:
        AddBalls(kBallNormal, 5);
        AddBalls(kBallBomb, 2);
        break;
    case 40:
        AddBalls(kBallNormal, 3);
        break;
    case 41:
        AddBalls(kBallNormal, 5);
        break;
    default:
        break;
    }
}

} // namespace bb

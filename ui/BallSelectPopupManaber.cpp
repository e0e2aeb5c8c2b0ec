#include "ui/BallSelectPopupManaber.h"

#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/SoundManager.h"
#include "ui/BallSelectButton.h"
#include "ui/PopupAskGetBall.h"

namespace bb {

namespace {

constexpr float kAnimSeconds = 0.3f;
/// Above this hit-point level the gifts are bigger.
constexpr int32_t kBigGiftLevel = 50;
/// A field this crowded gets line removals.
constexpr size_t kCrowdedBoxes = 40;

} // namespace

void BallSelectPopupManaber::OnEnable() {
    Instance = this;
    isOpened = false;
}

void BallSelectPopupManaber::OpenPopup() {
    JudgeLevel();
    OpenAnim();
    isOpened = true;
}

void BallSelectPopupManaber::JudgeLevel() {
    int level = 0;
    if (InGameManager::Instance && InGameManager::Instance->i_hpLevel > kBigGiftLevel) level += 1;
    if (BoxSpawnManager::Instance && BoxSpawnManager::Instance->list_trBox.size() >= kCrowdedBoxes)
        level += 2;
    SelectItem(level);
}

void BallSelectPopupManaber::SelectItem(int level) {
    switch (level) {
    case 0:
        switch (Rng().Range(0, 5)) {
        case 0:
            ButtonSetting0();
            break;
        case 1:
            ButtonSetting1();
            break;
        case 2:
            ButtonSetting2();
            break;
        case 3:
            ButtonSetting3();
            break;
        default:
            ButtonSetting4();
            break;
        }
        break;
    case 1:
        switch (Rng().Range(0, 5)) {
        case 0:
            ButtonSetting10();
            break;
        case 1:
            ButtonSetting11();
            break;
        case 2:
            ButtonSetting12();
            break;
        case 3:
            ButtonSetting13();
            break;
        default:
            ButtonSetting14();
            break;
        }
        break;
    case 2:
        switch (Rng().Range(0, 3)) {
        case 0:
            ButtonSetting20();
            break;
        case 1:
            ButtonSetting21();
            break;
        default:
            ButtonSetting22();
            break;
        }
        break;
    case 3:
        switch (Rng().Range(0, 4)) {
        case 0:
            ButtonSetting30();
            break;
        case 1:
            ButtonSetting31();
            break;
        case 2:
            ButtonSetting32();
            break;
        default:
            ButtonSetting33();
            break;
        }
        break;
    default:
        break;
    }
}

void BallSelectPopupManaber::Offers(int first, int second, int premium) {
    if (ballSelectButton0) ballSelectButton0->ButtonSetting(first, false);
    if (ballSelectButton1) ballSelectButton1->ButtonSetting(second, false);
    if (ballSelectButton2Ad) ballSelectButton2Ad->ButtonSetting(premium, true);
}

void BallSelectPopupManaber::ButtonSetting0() {
    Offers(0, 1, 30);
}
void BallSelectPopupManaber::ButtonSetting1() {
    Offers(2, 3, 20);
}
void BallSelectPopupManaber::ButtonSetting2() {
    Offers(0, 2, 30);
}
void BallSelectPopupManaber::ButtonSetting3() {
    Offers(0, 3, 30);
}
void BallSelectPopupManaber::ButtonSetting4() {
    Offers(1, 3, 20);
}
void BallSelectPopupManaber::ButtonSetting10() {
    Offers(10, 11, 31);
}
void BallSelectPopupManaber::ButtonSetting11() {
    Offers(12, 13, 21);
}
void BallSelectPopupManaber::ButtonSetting12() {
    Offers(11, 13, 31);
}
void BallSelectPopupManaber::ButtonSetting13() {
    Offers(10, 12, 21);
}
void BallSelectPopupManaber::ButtonSetting14() {
    Offers(11, 12, 31);
}
void BallSelectPopupManaber::ButtonSetting20() {
    Offers(4, 2, 40);
}
void BallSelectPopupManaber::ButtonSetting21() {
    Offers(4, 0, 40);
}
void BallSelectPopupManaber::ButtonSetting22() {
    Offers(4, 1, 40);
}
void BallSelectPopupManaber::ButtonSetting30() {
    Offers(4, 12, 41);
}
void BallSelectPopupManaber::ButtonSetting31() {
    Offers(4, 10, 41);
}
void BallSelectPopupManaber::ButtonSetting32() {
    Offers(4, 11, 41);
}
void BallSelectPopupManaber::ButtonSetting33() {
    Offers(4, 13, 41);
}

void BallSelectPopupManaber::OpenAnim() {
    TweenManager& tweens = Tweens();
    popup_.Open(tweens, img_fade, Popup::Card(rt_popup));
    // The offers pop in one after the other once the popup is up.
    const float delays[3] = {0.3f, 0.4f, 0.5f};
    BallSelectButton* buttons[3] = {ballSelectButton0, ballSelectButton1, ballSelectButton2Ad};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        Transform& t = buttons[i]->transform();
        tweens.Kill(&t);
        t.SetLocalScale(Vec3{0.0f, 0.0f, 0.0f});
        tweens.Scale(t, 1.0f, kAnimSeconds).SetEase(Ease::OutBack).SetDelay(delays[i]);
    }
    SetButtonsOn(true);
}

void BallSelectPopupManaber::CloseAnim() {
    // Only an open popup holds a pending reward; a second close (a late ad payout after a free
    // offer was taken) must not consume the next one.
    if (!isOpened) return;
    if (InGameManager::Instance) InGameManager::Instance->i_special -= 1;
    SetButtonsOn(false);
    isOpened = false;
    popup_.Close(Tweens(), img_fade, Popup::Card(rt_popup));
    // The pay prompt belongs to this popup's premium offer. It can still be open when a late ad
    // payout applies that offer (the player asked again meanwhile and found no ad): with the offer
    // granted there is nothing left to pay for, and it must not stay over the run being aimed.
    if (popupAsk && popupAsk->IsOpen()) popupAsk->CloseAnim();
    if (InGameManager::Instance) InGameManager::Instance->TouchPadONOFF(true);
}

void BallSelectPopupManaber::GetBallPopupOpen() {
    PlaySound("loadopen");
    if (popupAsk) popupAsk->OpenAnim();
}

void BallSelectPopupManaber::GetBallSuccess() {
    // A payout that arrives after the popup closed has no offer left to apply.
    if (!isOpened) return;
    PlaySound("btn");
    if (ballSelectButton2Ad) ballSelectButton2Ad->AdSuccess();
}

void BallSelectPopupManaber::SetButtonsOn(bool on) {
    for (BallSelectButton* b : {ballSelectButton0, ballSelectButton1, ballSelectButton2Ad}) {
        if (b && b->btn_this) b->btn_this->interactable = on;
    }
}

} // namespace bb

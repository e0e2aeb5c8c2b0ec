#include "ui/BallSelectPopupManaber.h"

#include "ads/AdsTotalManager.h"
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
    if (InGameManager::Expected() && InGameManager::Instance->i_hpLevel > kBigGiftLevel) level += 1;
    if (BoxSpawnManager::Expected() && BoxSpawnManager::Instance->list_trBox.size() >= kCrowdedBoxes)
        level += 2;
    SelectItem(level);
}

void BallSelectPopupManaber::SelectItem(int level) {
    // A level without sets draws nothing, so it leaves the generator as it was.
    const int sets = OfferTable::SetCount(level);
    if (sets == 0) return;
    Offers(OfferTable::SetOf(level, Rng().Range(0, sets)));
}

void BallSelectPopupManaber::Offers(const OfferTable::Set& set) {
    if (ballSelectButton0) ballSelectButton0->ButtonSetting(set.offers[0], false);
    if (ballSelectButton1) ballSelectButton1->ButtonSetting(set.offers[1], false);
    if (ballSelectButton2Ad) ballSelectButton2Ad->ButtonSetting(set.offers[2], true);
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
    if (InGameManager::Expected()) InGameManager::Instance->i_special -= 1;
    SetButtonsOn(false);
    isOpened = false;
    popup_.Close(Tweens(), img_fade, Popup::Card(rt_popup));
    // The pay prompt belongs to this popup's premium offer. It can still be open when a late ad
    // payout applies that offer (the player asked again meanwhile and found no ad): with the offer
    // granted there is nothing left to pay for, and it must not stay over the run being aimed.
    if (popupAsk && popupAsk->IsOpen()) popupAsk->CloseAnim();
    if (InGameManager::Expected()) InGameManager::Instance->TouchPadONOFF(true);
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

void BallSelectPopupManaber::RewardButtonSetting() {
    if (isOpened) SetButtonsOn(true);
    if (popupAsk) popupAsk->CoinButtonSetting();
}

void BallSelectPopupManaber::SetButtonsOn(bool on) {
    // A payout on its way applies the premium offer; a free one taken meanwhile would win over it.
    const bool pressable = on && !AdsTotalManager::PayoutPending();
    for (BallSelectButton* b : {ballSelectButton0, ballSelectButton1, ballSelectButton2Ad}) {
        if (b && b->btn_this) b->btn_this->interactable = pressable;
    }
}

} // namespace bb

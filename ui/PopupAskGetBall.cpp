#include "ui/PopupAskGetBall.h"

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "core/RewardType.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/SoundManager.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {

constexpr float kAnimSeconds = 0.2f;

bool CoversPrice() {
    return GameManager::Expected() && GameManager::Instance->i_coin >= PopupAskGetBall::kPrice;
}

} // namespace

void PopupAskGetBall::OpenAnim() {
    popup_.Open(Tweens(), img_fade, Popup::Card(rt_popup));
    PopIn(rt_btnCoin, 0.1f);
    PopIn(rt_btnAds, 0.2f);
    PopIn(rt_btnClose, 0.3f);
    PayButtonsOn();
}

void PopupAskGetBall::CoinButtonSetting() {
    if (rt_popup && rt_popup->gameObject().activeInHierarchy()) PayButtonsOn();
}

void PopupAskGetBall::PayButtonsOn() {
    // An earned ad reward on its way pays for the offer already: a second payment would be lost.
    const bool pending = AdsTotalManager::PayoutPending();
    if (btn_coin) btn_coin->interactable = CoversPrice() && !pending;
    if (Button* ads = rt_btnAds ? rt_btnAds->gameObject().GetComponent<Button>() : nullptr)
        ads->interactable = !pending;
}

bool PopupAskGetBall::IsOpen() const {
    return Popup::IsOpen(Popup::Card(rt_popup));
}

void PopupAskGetBall::CloseAnim() {
    // Paying closes the selection, which closes this prompt first; the pay press's own close then
    // has nothing left to do.
    if (rt_popup && !IsOpen()) return;
    // Closing, its buttons take no presses: a pay press now would buy an offer already let go.
    popup_.Close(Tweens(), img_fade, Popup::Card(rt_popup));
    PopOut(rt_btnCoin);
    PopOut(rt_btnAds);
    PopOut(rt_btnClose);
}

void PopupAskGetBall::GetBtnCoin() {
    if (AdsTotalManager::PayoutPending()) return;
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect("btn");
    // Checked again here: the balance may have changed since the prompt opened.
    if (CoversPrice()) {
        if (InGameUIManager::Expected()) InGameUIManager::Instance->CoinValueChange(-kPrice);
        if (BallSelectPopupManaber::Expected()) BallSelectPopupManaber::Instance->GetBallSuccess();
    }
    CloseAnim();
}

void PopupAskGetBall::GetBtnAds() {
    if (AdsTotalManager::PayoutPending()) return;
    // Without an ad the ad layer opens its failure popup over this prompt, which stays open.
    if (AdsTotalManager::Expected() && AdsTotalManager::Instance->RewardCall(kRewardGetBall)) CloseAnim();
}

void PopupAskGetBall::PopIn(RectTransform* rt, float delay) {
    if (!rt) return;
    Transform& t = rt->transform();
    Tweens().Kill(&t);
    rt->gameObject().SetActive(true);
    t.SetLocalScale(Vec3{0.0f, 0.0f, 0.0f});
    Tweens().Scale(t, 1.0f, kAnimSeconds).SetEase(Ease::OutBack).SetDelay(delay);
}

void PopupAskGetBall::PopOut(RectTransform* rt) {
    if (!rt) return;
    GameObject* go = &rt->gameObject();
    Tweens().Kill(&rt->transform());
    Tweens().Scale(rt->transform(), 0.0f, kAnimSeconds).OnComplete([go] { go->SetActive(false); });
}

} // namespace bb

#include "ui/PopupAskGetBall.h"

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/SoundManager.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {

constexpr float kFadeAlpha = 0.7f;
constexpr float kAnimSeconds = 0.2f;

bool CoversPrice() {
    return GameManager::Instance && GameManager::Instance->i_coin >= PopupAskGetBall::kPrice;
}

} // namespace

void PopupAskGetBall::OpenAnim() {
    TweenManager& tweens = Tweens();
    if (img_fade) {
        // A close still running would hide the reopened prompt in its completion step.
        tweens.Kill(img_fade);
        img_fade->gameObject().SetActive(true);
        img_fade->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
        tweens.Fade(*img_fade, &img_fade->color.a, kFadeAlpha, kAnimSeconds);
    }
    PopIn(rt_popup, 0.0f);
    if (rt_popup) SetGroupInteractable(rt_popup->gameObject(), true);
    PopIn(rt_btnCoin, 0.1f);
    PopIn(rt_btnAds, 0.2f);
    PopIn(rt_btnClose, 0.3f);
    if (btn_coin) btn_coin->interactable = CoversPrice();
}

void PopupAskGetBall::CoinButtonSetting() {
    if (btn_coin && rt_popup && rt_popup->gameObject().activeInHierarchy())
        btn_coin->interactable = CoversPrice();
}

void PopupAskGetBall::CloseAnim() {
    if (img_fade) {
        GameObject* go = &img_fade->gameObject();
        Tweens().Kill(img_fade);
        Tweens().Fade(*img_fade, &img_fade->color.a, 0.0f, kAnimSeconds).OnComplete([go] {
            go->SetActive(false);
        });
    }
    // Closing, its buttons take no presses: a pay press now would buy an offer already let go.
    if (rt_popup) SetGroupInteractable(rt_popup->gameObject(), false);
    PopOut(rt_popup);
    PopOut(rt_btnCoin);
    PopOut(rt_btnAds);
    PopOut(rt_btnClose);
}

void PopupAskGetBall::GetBtnCoin() {
    if (SoundManager::Instance) SoundManager::Instance->PlayEffect("btn");
    // Checked again here: the balance may have changed since the prompt opened.
    if (CoversPrice()) {
        if (InGameUIManager::Instance) InGameUIManager::Instance->CoinValueChange(-kPrice);
        if (BallSelectPopupManaber::Instance) BallSelectPopupManaber::Instance->GetBallSuccess();
    }
    CloseAnim();
}

void PopupAskGetBall::GetBtnAds() {
    // Without an ad the ad layer opens its failure popup over this prompt, which stays open.
    if (AdsTotalManager::Instance && AdsTotalManager::Instance->RewardCall(2)) CloseAnim();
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
    Tweens().Scale(rt->transform(), 0.0f, kAnimSeconds).OnComplete([go] {
        go->SetActive(false);
        SetGroupInteractable(*go, true);
    });
}

} // namespace bb

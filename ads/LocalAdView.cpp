#include "ads/LocalAdView.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/services/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace bb {

void LocalAdView::Update() {
    if (!screen) return;
    // Real time: an ad runs its course whatever the game's time scale.
    screen->Advance(Time().unscaledDeltaTime);
    Sync();
}

void LocalAdView::GetBtnAdClose() {
    if (!screen) return;
    screen->Close();
    Sync();
}

void LocalAdView::Sync() {
    if (go_adBanner && go_adBanner->activeSelf() != screen->bannerVisible())
        go_adBanner->SetActive(screen->bannerVisible());
    bool showing = screen->showing();
    if (go_adOverlay && go_adOverlay->activeSelf() != showing) go_adOverlay->SetActive(showing);
    if (!showing) {
        shownSeconds_ = -1;
        shownFormat_ = -1;
        return;
    }
    int format = static_cast<int>(screen->showingFormat());
    if (tmp_adTitle && format != shownFormat_)
        tmp_adTitle->SetText(screen->showingFormat() == AdFormat::Rewarded ? "REWARDED AD" : "AD");
    shownFormat_ = format;
    // Whole seconds rounded up, so "5" shows for the first second; the text changes once a second.
    int seconds = static_cast<int>(std::ceil(screen->secondsLeft()));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (tmp_adCountdown) tmp_adCountdown->SetText(seconds > 0 ? std::to_string(seconds) : "");
        if (btn_adClose) {
            btn_adClose->interactable = seconds <= 0;
            // Faded while it does not work yet, where the scene gave it a group to fade.
            if (auto* group = btn_adClose->GetComponent<CanvasGroup>())
                group->alpha = seconds <= 0 ? 1.0f : 0.4f;
        }
    }
}

} // namespace bb

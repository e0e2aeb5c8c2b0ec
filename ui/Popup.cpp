/*
 * Runs a popup's dimmer and card as two separate tweens, skipping whichever is null. Open and
 * Close first kill the tween on their target, so either can interrupt the other. The card's
 * interactable flag doubles as the mark of a close in progress.
 */
#include "ui/Popup.h"

#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bb {

void Popup::Open(TweenManager& tweens, Image* fade, GameObject* card) const {
    if (fade) {
        tweens.Kill(fade);
        fade->gameObject().SetActive(true);
        // Restarts from clear black, even when a half-done close left some opacity.
        fade->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
        tweens.Fade(*fade, &fade->color.a, fadeAlpha, openSeconds).SetUnscaled(unscaled);
    }
    if (card) {
        Transform& t = card->transform();
        tweens.Kill(&t);
        card->SetActive(true);
        SetGroupInteractable(*card, true);
        t.SetLocalScale(Vec3{0.0f, 0.0f, 0.0f});
        tweens.Scale(t, 1.0f, openSeconds).SetEase(openEase).SetUnscaled(unscaled);
    }
}

void Popup::Close(TweenManager& tweens, Image* fade, GameObject* card) const {
    if (fade) {
        GameObject* go = &fade->gameObject();
        tweens.Kill(fade);
        tweens.Fade(*fade, &fade->color.a, 0.0f, closeSeconds).SetUnscaled(unscaled).OnComplete([go] {
            go->SetActive(false);
        });
    }
    if (card) {
        tweens.Kill(&card->transform());
        // From here IsOpen is false, although the card stays active until its shrink ends.
        SetGroupInteractable(*card, false);
        tweens.Scale(card->transform(), 0.0f, closeSeconds).SetUnscaled(unscaled).OnComplete([card] {
            card->SetActive(false);
            // Restored only after hiding, so IsOpen stays false: the card is inactive by then.
            SetGroupInteractable(*card, true);
        });
    }
}

GameObject* Popup::Card(RectTransform* rect) {
    return rect ? &rect->gameObject() : nullptr;
}

bool Popup::IsOpen(const GameObject* card) {
    return card && card->activeInHierarchy() && GroupInteractable(*card);
}

} // namespace bb

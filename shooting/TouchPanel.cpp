/*
 * Lends the aim pad to one pointer at a time. A press shows the pad, drags pass straight through,
 * and the release lets the pad decide about the shot before it is hidden. Panel and pad each keep
 * a pointer id, and both must be back at -99 before another press is accepted.
 */
#include "shooting/TouchPanel.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shooting/TouchPad.h"

namespace bb {

void TouchPanel::Awake() {
    for (GameObject* o = &gameObject(); o && !rootCanvas; o = o->parent())
        rootCanvas = o->GetComponent<Canvas>();
    HidePad();
}

void TouchPanel::OnDisable() {
    CancelGesture();
}

void TouchPanel::CancelGesture() {
    if (myTouchPad) myTouchPad->pointerId = -99;
    HidePad();
    pointerId = kNoPointer;
}

void TouchPanel::HidePad() {
    if (myTouchPad) myTouchPad->gameObject().SetActive(false);
}

Vec2 TouchPanel::GetLocalPosition(Vec2 screenPos) const {
    auto* rect = GetComponent<RectTransform>();
    Vec2 local;
    if (!rect || !rect->CanvasToLocal(screenPos, local)) return Vec2{};
    return local;
}

void TouchPanel::OnPointerDown(const PointerEventData& e) {
    if (pointerId != kNoPointer || !myTouchPad) return;
    pointerId = e.pointerId;
    const Vec2 at = GetLocalPosition(e.position);
    myTouchPad->gameObject().SetActive(true);
    // The pad measures positions from its own rect, so it is moved before the press is forwarded;
    // that press then reads as the origin.
    if (auto* padRect = myTouchPad->GetComponent<RectTransform>()) padRect->SetAnchoredPosition(at);
    myTouchPad->OnPointerDown(e);
}

void TouchPanel::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointerId || !myTouchPad) return;
    myTouchPad->OnDrag(e);
}

void TouchPanel::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointerId || !myTouchPad) return;
    myTouchPad->OnPointerUp(e);
    HidePad();
    pointerId = kNoPointer;
}

} // namespace bb

/*
 * Tracks the pressed state and runs the click handler, checking interactivity afresh at press and
 * at click.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace bb {

bool Button::IsInteractable() const {
    return interactable && GroupInteractable(gameObject());
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable() && onClick) onClick();
}

void Button::OnOwnerActiveChanged(bool active) {
    // FindHandler skips inactive objects, so the release might never reach this button to clear
    // the flag.
    if (!active) pressed_ = false;
}

} // namespace bb

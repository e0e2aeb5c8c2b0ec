// A pressable button: looks pressed while held, and calls its click handler when a press is released
// over it. Does nothing while not interactable, or under a group that is not.
#pragma once

#include "platform/Component.h"
#include "platform/InlineFunction.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    using Handler = InlineFunction<void(), 48>;

    explicit Button(GameObject& owner) : Component(owner) {}

    bool interactable = true;
    Handler onClick;

    /// Interactable here and under every group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnOwnerActiveChanged(bool active) override;

private:
    bool pressed_ = false;
};

} // namespace bb

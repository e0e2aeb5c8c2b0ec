// A pressable button: looks pressed while held, and calls its click handler when a press is released
// over it. Does nothing while not interactable, or under a group that is not; while its own flag is
// off it is also drawn dimmed, so a button that does nothing looks it. A group that is not
// interactable dims nothing: that is a screen fading in or out, whose fade shows it already.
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
    /// Opacity of the button and everything on it while `interactable` is off; 1 for a button whose
    /// state its own group already shows (it would be faded twice).
    float dimmedAlpha = 0.5f;

    /// Interactable here and under every group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    /// The opacity it is drawn with now: 1, or `dimmedAlpha` while not interactable.
    float DrawnAlpha() const { return interactable ? 1.0f : dimmedAlpha; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnOwnerActiveChanged(bool active) override;

private:
    bool pressed_ = false;
};

} // namespace bb

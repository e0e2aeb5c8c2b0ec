// Opacity and interactivity of an element and everything under it.
#pragma once

#include "platform/Component.h"

namespace bb {

class CanvasGroup : public Component {
public:
    explicit CanvasGroup(GameObject& owner) : Component(owner) {}

    float alpha = 1.0f;
    /// Buttons under a non-interactable group do not react.
    bool interactable = true;
    /// When false, nothing under the group catches the pointer.
    bool blocksRaycasts = true;
};

/// Product of the group opacities from the object up to the root.
float GroupAlpha(const GameObject& object);
/// False when any group above (or on) the object is not interactable.
bool GroupInteractable(const GameObject& object);
/// Sets whether the buttons under `object` react, through the group on the object itself; an
/// object without a group is left as it is.
void SetGroupInteractable(GameObject& object, bool on);

} // namespace bb

/*
 * Answers group questions by walking from an object up through its parents; objects without a
 * group change nothing.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"

namespace bb {

float GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Opacities multiply: 0.5 inside a parent of 0.5 gives 0.25.
        if (auto* g = o->GetComponent<CanvasGroup>()) alpha *= g->alpha;
    }
    return alpha;
}

bool GroupInteractable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    }
    return true;
}

void SetGroupInteractable(GameObject& object, bool on) {
    // Groups higher up can still block the buttons after this turns them on.
    if (auto* g = object.GetComponent<CanvasGroup>()) g->interactable = on;
}

} // namespace bb

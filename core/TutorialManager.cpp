/*
 * Switches the tutorial overlay between its two animation states, looking up the player first and
 * doing nothing when there is none.
 */
#include "core/TutorialManager.h"

#include "platform/GameObject.h"

namespace bb {

void TutorialManager::EnsureAnimator() {
    if (!animator) animator = GetComponent<AnimationPlayer>();
}

void TutorialManager::StartTutorial() {
    EnsureAnimator();
    if (animator) animator->Play("TutorialStart");
}

void TutorialManager::EndTutorial() {
    EnsureAnimator();
    if (animator) animator->Play("TutorailDefault");
}

} // namespace bb

// How every popup opens and closes: its dimmer fades to its opacity while its card grows from
// nothing, and closing takes both back to 0, each hidden when its own tween ends. Owned by the
// popup's behaviour, which keeps its own dimmer and card and passes them in.
#pragma once

#include "platform/Ease.h"

namespace bb {

class GameObject;
class Image;
class RectTransform;
class TweenManager;

class Popup {
public:
    float fadeAlpha = 0.8f;
    float openSeconds = 0.2f;
    float closeSeconds = 0.2f;
    Ease openEase = Ease::Linear;
    /// Animates on the unscaled clock: a popup shown while the game is paused.
    bool unscaled = false;

    /// Opens over whatever is still running: a close not yet done would otherwise hide the popup
    /// in its completion step, so it is stopped first. The card's buttons take presses at once.
    void Open(TweenManager& tweens, Image* fade, GameObject* card) const;
    /// The card's buttons take no presses while it closes (a late press would act for a popup the
    /// player already let go); hidden, it is pressable again for its next opening.
    void Close(TweenManager& tweens, Image* fade, GameObject* card) const;
    /// The card a popup's behaviour holds as its rectangle; null stays null.
    static GameObject* Card(RectTransform* rect);
    /// Shown and not closing.
    static bool IsOpen(const GameObject* card);
};

} // namespace bb

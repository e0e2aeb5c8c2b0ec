/*
 * Steps shared by the area effects. An effect picks its boxes and passes each to HitBox, while
 * FlashBeam only draws: it resets the beam's colour and scale, then lets two tweens run.
 */
#include "shooting/AreaHit.h"

#include "field/BoxObj.h"
#include "field/CircleBoxObj.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/render/SpriteRenderer.h"

namespace bb::area {

void HitBox(Transform& box) {
    GameObject& go = box.gameObject();
    if (auto* square = go.GetComponent<BoxObj>()) square->HitBall();
    if (auto* circle = go.GetComponent<CircleBoxObj>()) circle->HitBall();
}

void FlashBeam(Behaviour& effect, SpriteRenderer& beam, BeamAxis axis, bool deactivates) {
    TweenManager& tweens = effect.Tweens();
    Transform& t = beam.transform();
    // The fade is tied to the renderer and the thinning to its transform, so both are cleared
    // before a beam is used again.
    tweens.Kill(&beam);
    tweens.Kill(&t);
    beam.color = kLazerColor;
    // A thin band across the whole field, centred on the box.
    const bool horizontal = axis == BeamAxis::Horizontal;
    t.SetLocalScale(horizontal ? Vec3{150.0f, 1.5f, 1.0f} : Vec3{1.5f, 250.0f, 1.0f});
    tweens.Fade(beam, &beam.color.a, 0.0f, 0.3f);
    auto thin = horizontal ? tweens.ScaleY(t, 0.2f, 0.25f) : tweens.ScaleX(t, 0.2f, 0.25f);
    // The delay makes both tweens end together: 0.05 s + 0.25 s is the fade's 0.3 s, so switching
    // the object off cuts nothing short.
    thin.SetDelay(0.05f);
    if (deactivates) {
        GameObject* go = &effect.gameObject();
        thin.OnComplete([go] { go->SetActive(false); });
    }
}

} // namespace bb::area

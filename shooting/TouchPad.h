// The aim pad: turns one pointer's drag into the aim, draws the pointer marker, the arrow and the
// no-shoot marker, and on release either fires the volley or cancels.
//
/// Pad-local units are canvas units with the origin at the press point and y UPWARD: the canvas's
/// y points down, so every conversion negates it. A drag straight down thus gives
/// CONTROLNORMALVECTOR (0, -1), and the shot (its negation) goes straight up the field.
///
/// Only the touch panel feeds it events; the pad's own images catch no pointer.
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Vec2.h"
#include "platform/Vec3.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

class Canvas;
class RectTransform;
class SpriteRenderer;

class TouchPad : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    explicit TouchPad(GameObject& owner) : Behaviour(owner) {}

    /// The pointer that owns the pad; -99 for none.
    int32_t pointerId = -99;
    /// Follows the pointer, held within `range` of the origin (an interface element of the pad).
    Transform* outCircleTrans = nullptr;
    /// Radius of the pad in pad-local units.
    static constexpr int32_t range = 600;
    Canvas* rootCanvas = nullptr;
    bool hasChanged = false;
    /// The aiming arrow: a world sprite at the launch point, drawn along its local up axis.
    GameObject* go_arrow = nullptr;
    Vec3 v_posOrigin{};
    bool isAbleToShoot = false;
    bool isAbleToAngle = false;
    GameObject* go_noshoot = nullptr;

    Vec2 CONTROLVECTOR() const { return controlVector_; }
    Vec2 CONTROLNORMALVECTOR() const { return controlNormalVector_; }
    float CONTROLSTRENGTH() const { return controlStrength_; }

    void Awake() override;

    /// Arms the arrow (length 0) and both shot conditions.
    void ShootingInit();

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    /// Angle of the vector from `_from` to `_to`, in degrees.
    static float GetDegree(Vec3 _from, Vec3 _to);

private:
    Vec2 GetLocalPosition(Vec2 screenPos);
    void IsAbleToShoot(bool _isAbleToShoot);
    void ArrowColorChange(float _alpha);
    void BallShootingSuccess();
    void Reset();
    void Cancel();
    /// The aim rules, on the position last converted: the drag points far enough downward, and
    /// how long it is in arrow units (3 or more fires).
    bool AngleAllows() const;
    float DragLength(Vec2 padLocal) const;
    void PlaceMarker(Vec2 padLocal);
    /// Sprites are drawn about their centre: the arrow is moved along its own axis so that its
    /// tail stays on the launch point.
    void SetArrowSize(float width, float length);

    SpriteRenderer* arrow() const;

    Vec2 controlVector_{};
    Vec2 controlNormalVector_{};
    float controlStrength_ = 0.0f;
};

} // namespace bb

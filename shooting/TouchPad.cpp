#include "shooting/TouchPad.h"

#include <algorithm>
#include <cmath>

#include "core/InGameManager.h"
#include "platform/DebugLog.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shooting/BallShootingManager.h"

namespace bb {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
/// A drag must point at least this far down (about 12.7 degrees below the horizontal).
constexpr float kMaxNormalY = -0.22f;
/// Pad-local units to arrow lengths; 3 is the shortest drag that fires (150 units).
constexpr float kDragToLength = 0.02f;
constexpr float kMinShotLength = 3.0f;
constexpr float kArrowMinLength = 3.3f;
constexpr float kArrowMaxLength = 12.0f;
constexpr float kArrowWidth = 0.6f;

Canvas* FindCanvas(GameObject& go) {
    for (GameObject* o = &go; o; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}
} // namespace

void TouchPad::Awake() {
    rootCanvas = FindCanvas(gameObject());
}

SpriteRenderer* TouchPad::arrow() const {
    return go_arrow ? go_arrow->GetComponent<SpriteRenderer>() : nullptr;
}

float TouchPad::GetDegree(Vec3 _from, Vec3 _to) {
    return std::atan2(_to.y - _from.y, _to.x - _from.x) * kRadToDeg;
}

Vec2 TouchPad::GetLocalPosition(Vec2 screenPos) {
    auto* rect = GetComponent<RectTransform>();
    Vec2 canvasLocal;
    if (!rect || !rect->CanvasToLocal(screenPos, canvasLocal)) return Vec2{};
    const Vec2 local{canvasLocal.x, -canvasLocal.y};
    float length = local.Length();
    controlNormalVector_ = length > 0.00001f ? local / length : Vec2{};
    const auto r = static_cast<float>(range);
    if (length > r) {
        controlStrength_ = 1.0f;
        controlVector_ = controlNormalVector_;
        length = r;
    } else {
        controlStrength_ = length / r;
        controlVector_ = controlNormalVector_ * controlStrength_;
    }
    return controlNormalVector_ * length;
}

void TouchPad::PlaceMarker(Vec2 padLocal) {
    if (outCircleTrans) outCircleTrans->SetLocalPosition(Vec3{padLocal.x, -padLocal.y, 0.0f});
}

void TouchPad::SetArrowSize(float width, float length) {
    SpriteRenderer* a = arrow();
    if (!a) return;
    a->size = Vec2{width, length};
    Transform& t = go_arrow->transform();
    const float r = t.localRotation() / kRadToDeg;
    const float half = length * 0.5f;
    t.SetLocalPosition(Vec3{-std::sin(r) * half, std::cos(r) * half, 0.0f});
}

void TouchPad::ShootingInit() {
    if (go_arrow) {
        go_arrow->SetActive(true);
        // The fade of the last shot may still be running; the first drag sets the alpha again.
        if (SpriteRenderer* a = arrow()) Tweens().Kill(a);
        SetArrowSize(1.0f, 0.0f);
    }
    if (go_noshoot) go_noshoot->SetActive(false);
    isAbleToShoot = true;
    isAbleToAngle = true;
    hasChanged = true;
}

void TouchPad::OnPointerDown(const PointerEventData& e) {
    if (pointerId != -99) return;
    pointerId = e.pointerId;
    const Vec2 p = GetLocalPosition(e.position);
    PlaceMarker(p);
    v_posOrigin = Vec3{p.x, p.y, 0.0f};
    ShootingInit();
}

void TouchPad::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointerId) return;
    const Vec2 p = GetLocalPosition(e.position);
    PlaceMarker(p);
    const Vec3 to{p.x, p.y, 0.0f};
    if (go_arrow) go_arrow->transform().SetLocalRotation(GetDegree(v_posOrigin, to) + 90.0f);

    const bool angleOk = AngleAllows();
    if (angleOk != isAbleToAngle) hasChanged = true;
    isAbleToAngle = angleOk;

    const float d = DragLength(p);
    const bool lengthOk = d >= kMinShotLength;
    if (lengthOk != isAbleToShoot) hasChanged = true;
    isAbleToShoot = lengthOk;

    if (hasChanged) {
        IsAbleToShoot(isAbleToShoot && isAbleToAngle);
        hasChanged = false;
    }
    SetArrowSize(kArrowWidth, std::clamp(d, kArrowMinLength, kArrowMaxLength));
}

void TouchPad::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointerId) return;
    // A touch the system took away (an edge gesture, the notification shade) was never let go.
    if (e.cancelled || !isAbleToShoot || !isAbleToAngle) {
        Cancel();
        return;
    }
    const Vec2 p = GetLocalPosition(e.position);
    PlaceMarker(p);
    // The shot goes where the release point says, so the release must meet the same rules as the
    // drag: a tap that drifted sideways would fire a nearly level ball that stays out for minutes,
    // a flick upward would fire down, and a release on the press point has no direction at all.
    if (!AngleAllows() || DragLength(p) < kMinShotLength) {
        Cancel();
        return;
    }
    if (BallShootingManager* volley = BallShootingManager::Expected()) {
        volley->ShootingBall();
        BallShootingSuccess();
    }
    Reset();
    if (InGameManager::Expected()) InGameManager::Instance->TouchPadONOFF(false);
}

bool TouchPad::AngleAllows() const {
    return controlNormalVector_.y <= kMaxNormalY;
}

float TouchPad::DragLength(Vec2 padLocal) const {
    return (padLocal - v_posOrigin.XY()).Length() * kDragToLength;
}

void TouchPad::Cancel() {
    ShootingInit();
    Log().Log("슈팅 취소");
    pointerId = -99;
}

void TouchPad::IsAbleToShoot(bool _isAbleToShoot) {
    if (go_noshoot && go_noshoot->activeSelf() == _isAbleToShoot) go_noshoot->SetActive(!_isAbleToShoot);
    ArrowColorChange(_isAbleToShoot ? 1.0f : 0.3f);
}

void TouchPad::ArrowColorChange(float _alpha) {
    if (SpriteRenderer* a = arrow()) a->color = Color::White().WithAlpha(_alpha);
}

void TouchPad::BallShootingSuccess() {
    SpriteRenderer* a = arrow();
    BallShootingManager* volley = BallShootingManager::Expected();
    if (!a || !volley) return;
    // The volley leaves one ball every 0.3 s; the arrow stays until the last one is out.
    const float delay = 0.3f * static_cast<float>(volley->list_i_ballIndex.size());
    Tweens().Fade(*a, &a->color.a, 0.0f, 1.0f).SetDelay(delay);
}

void TouchPad::Reset() {
    controlVector_ = Vec2{};
    controlNormalVector_ = Vec2{};
    controlStrength_ = 0.0f;
    pointerId = -99;
}

} // namespace bb

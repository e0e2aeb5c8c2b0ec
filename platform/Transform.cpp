/*
 * Converts positions, rotations and scales between an object's own space and the world by
 * recursing through its parents, which are looked up on each call through the owning GameObject.
 * World values are not cached, so a moved parent shows in its children at the next read. The world
 * setters turn their argument into parent space and store only local values.
 */
#include "platform/Transform.h"

#include <cmath>

#include "platform/GameObject.h"

namespace bb {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Vec3 Rotate(Vec3 v, float degrees) {
    // Exact zero skips the trigonometry, so unrotated points keep their coordinates bit for bit.
    if (degrees == 0.0f) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Scale, then rotation, then offset, then the parent's turn. With position (10, 0), rotation 90
// and scale 2, the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vec3 inParent = Rotate(scaled, localRotation_) + localPosition_;
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first. An axis scaled to zero cannot be
// inverted and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = Rotate(inParent - localPosition_, -localRotation_);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = parent();
    // Under a parent at 30 degrees, a world angle of 90 is stored as 60.
    localRotation_ = p ? worldDegrees - p->rotation() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    Vec3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

} // namespace bb

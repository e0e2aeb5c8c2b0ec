/*
 * Keeps the collider settings on the component and mirrors them into the physics world's shape
 * under id_. Setters store the value before forwarding it, so a shape created later is built from
 * the current settings. Sizes stay unscaled here, and the last scale received is kept beside them
 * to work out the world size.
 */
#include "platform/physics2d/Collider2D.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace bb {

Collider2D::Collider2D(GameObject& owner) : Component(owner) {}

// The box or circle part is already destroyed here, so Unregister must not reach CreateShape or
// Rescale.
Collider2D::~Collider2D() {
    engine().physics().Unregister(this);
}

// CreateShape passes on neither the enabled state nor the layers; they reach a new shape through
// here, once id_ names it.
void Collider2D::ApplySettings(phys::World& world) {
    world.SetColliderEnabled(id_, enabled_);
    world.SetTrigger(id_, isTrigger_);
    world.SetCollisionLayer(id_, category_, mask_);
}

void Collider2D::SetEnabled(bool enabled) {
    enabled_ = enabled;
    engine().physics().world().SetColliderEnabled(id_, enabled);
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    engine().physics().world().SetTrigger(id_, trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    engine().physics().world().SetColliderOffset(id_, offset);
}

// Both sides must agree: each collider's category needs a bit in the other's mask.
void Collider2D::SetLayer(uint32_t category, uint32_t mask) {
    category_ = category;
    mask_ = mask;
    engine().physics().world().SetCollisionLayer(id_, category, mask);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody2D>();
}

void Collider2D::OnOwnerActiveChanged(bool active) {
    // The body follows at the next step; make sure it exists so its shapes are there by then.
    if (active) engine().physics().Ensure(gameObject());
}

BoxCollider2D::BoxCollider2D(GameObject& owner, Vec2 size) : Collider2D(owner), size_(size) {
    // Registered here, not in the base constructor, where CreateShape is still pure virtual.
    engine().physics().Register(this);
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    engine().physics().world().SetBoxHalfExtents(id_, {size_.x * scale_.x * 0.5f, size_.y * scale_.y * 0.5f});
}

phys::ColliderId BoxCollider2D::CreateShape(phys::World& world, phys::BodyId body, Vec2 scale,
                                            uint64_t userData) {
    // A mirrored object has a negative scale, which would give negative half extents.
    scale_ = {std::fabs(scale.x), std::fabs(scale.y)};
    return world.AddBox(body, {size_.x * scale_.x * 0.5f, size_.y * scale_.y * 0.5f}, offset_, isTrigger_,
                        userData);
}

// Works from the unscaled size, so repeated rescales do not accumulate.
void BoxCollider2D::Rescale(phys::World& world, Vec2 scale) {
    scale_ = {std::fabs(scale.x), std::fabs(scale.y)};
    world.SetBoxHalfExtents(id_, {size_.x * scale_.x * 0.5f, size_.y * scale_.y * 0.5f});
}

CircleCollider2D::CircleCollider2D(GameObject& owner, float radius) : Collider2D(owner), radius_(radius) {
    engine().physics().Register(this);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, 3) becomes 1.5.
    engine().physics().world().SetCircleRadius(id_, radius_ * std::max(scale_.x, scale_.y));
}

phys::ColliderId CircleCollider2D::CreateShape(phys::World& world, phys::BodyId body, Vec2 scale,
                                               uint64_t userData) {
    scale_ = {std::fabs(scale.x), std::fabs(scale.y)};
    return world.AddCircle(body, radius_ * std::max(scale_.x, scale_.y), offset_, isTrigger_, userData);
}

void CircleCollider2D::Rescale(phys::World& world, Vec2 scale) {
    scale_ = {std::fabs(scale.x), std::fabs(scale.y)};
    world.SetCircleRadius(id_, radius_ * std::max(scale_.x, scale_.y));
}

} // namespace bb

/*
 * Passes velocity, mass and forces on to the physics world through id_, which Physics2D fills in
 * when Ensure creates the body; setting a velocity or adding a force therefore calls Ensure first.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include "platform/Engine.h"
#include "platform/physics2d/Physics2D.h"

namespace bb {

Rigidbody2D::Rigidbody2D(GameObject& owner) : Component(owner) {
    engine().physics().Register(this);
}

Rigidbody2D::~Rigidbody2D() {
    engine().physics().Unregister(this);
}

Vec2 Rigidbody2D::velocity() const {
    return engine().physics().world().Velocity(id_);
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    Physics2D& p = engine().physics();
    p.Ensure(gameObject());
    p.world().SetVelocity(id_, v);
}

void Rigidbody2D::SetMass(float mass) {
    // A zero, negative or NaN mass leaves the previous one in place.
    if (mass > 0.0f) mass_ = mass;
    engine().physics().world().SetMass(id_, mass_);
}

void Rigidbody2D::AddForce(Vec2 force) {
    Physics2D& p = engine().physics();
    p.Ensure(gameObject());
    p.world().AddForce(id_, force);
}

void Rigidbody2D::OnOwnerActiveChanged(bool active) {
    if (!active) return;
    Physics2D& p = engine().physics();
    p.Ensure(gameObject());
    // Ensure does not update the activity of a body that already exists, so it is switched here.
    p.SyncActive(gameObject());
}

} // namespace bb

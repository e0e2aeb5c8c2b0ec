// A dynamic body: velocity, mass and an added force in the plain force mode (velocity change =
// force x 0.02 s / mass, applied at the next step). No gravity, no drag, no rotation. The body
// follows its transform: moving the transform between steps moves the body.
#pragma once

#include "platform/Component.h"
#include "platform/Vec2.h"
#include "platform/physics/BodyId.h"

namespace bb {

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(GameObject& owner);
    ~Rigidbody2D() override;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float mass() const { return mass_; }
    void SetMass(float mass);
    void AddForce(Vec2 force);

    phys::BodyId id() const { return id_; }
    void OnOwnerActiveChanged(bool active) override;

private:
    friend class Physics2D;
    phys::BodyId id_{};
    float mass_ = 1.0f;
};

} // namespace bb

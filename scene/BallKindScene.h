// The scene's side of each ball kind: its look on the field and on the reward cards, its pool, the
// ball class its pooled copies carry, and the area effect (pool and class) a special kind starts.
// One row per kind, in kind order; the shooting part builds the pools from it and the reward cards
// take their kind pictures from it. The kind's rules (saved key, price) are in core/BallKind.h.
#pragma once

#include "core/BallKind.h"

namespace bb {

class Engine;
class GameObject;
class Rigidbody2D;
struct Sprite;

struct BallKindScene {
    /// The ball on the field and at the launch point (world units).
    const Sprite& ball;
    const char* ballPool;
    int ballPoolSize;
    /// Adds the kind's ball class to a pooled copy, which already carries its body and collider.
    void (*addBall)(GameObject& copy, Rigidbody2D& body);
    /// The area effect's pool and a maker of one pooled copy; none for a kind without an effect.
    const char* effectPool;
    int effectPoolSize;
    GameObject* (*makeEffect)(Engine& engine, GameObject& pool);
    /// The reward cards' picture of an offer of this kind and the small ball beside its count.
    const Sprite& offerPicture;
    const Sprite& offerIcon;

    /// The row of `kind` (a BallKind).
    static const BallKindScene& Of(int kind);
};

} // namespace bb

// Draws a sprite in the world at its object's transform: colour (tint and alpha), drawn size in
// world units, and an order (higher draws later, on top).
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"

namespace bb {

class SpriteRenderer : public Component {
public:
    explicit SpriteRenderer(GameObject& owner) : Component(owner) {}

    const Sprite* sprite = nullptr;
    Color color = Color::White();
    /// World units before the transform's scale.
    Vec2 size{1.0f, 1.0f};
    int sortingOrder = 0;
};

} // namespace bb

// An interface image: a sprite (or a flat rectangle when none) tinted by its colour.
#pragma once

#include "platform/Sprite.h"
#include "platform/ui/Graphic.h"

namespace bb {

class Image : public Graphic {
public:
    explicit Image(GameObject& owner) : Graphic(owner) {}

    const Sprite* sprite = nullptr;
    /// Corner radius in canvas units for flat rectangles (0: sharp).
    float cornerRadius = 0.0f;
};

} // namespace bb

// Root of an interface tree: a 1080 x 1920 reference area, scaled to fit the screen without
// stretching. Canvases are drawn and hit-tested in order of sortOrder, then of creation.
#pragma once

#include "platform/Component.h"
#include "platform/Vec2.h"

namespace bb {

class Canvas : public Component {
public:
    explicit Canvas(GameObject& owner) : Component(owner) {}

    static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};
    int sortOrder = 0;
};

} // namespace bb

// Root of an interface tree: the stage's reference area (Engine::stage), scaled to fit the screen
// without stretching. Canvases are drawn and hit-tested in order of sortOrder, then of creation.
#pragma once

#include "platform/Component.h"
#include "platform/Vec2.h"

namespace bb {

class Canvas : public Component {
public:
    explicit Canvas(GameObject& owner) : Component(owner) {}

    int sortOrder = 0;
};

} // namespace bb

// Something drawn on the canvas: a colour and whether it catches the pointer. An element whose
// Graphic catches the pointer blocks everything drawn under it, even when fully transparent (that
// is how a popup's dimmer shields the screen behind it).
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace bb {

class Graphic : public Component {
public:
    explicit Graphic(GameObject& owner) : Component(owner) {}

    Color color = Color::White();
    bool raycastTarget = true;
};

} // namespace bb

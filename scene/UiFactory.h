// Small helpers the scene uses to put interface elements together.
#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Vec2.h"

namespace bb {

class Button;
class Engine;
class GameObject;
class Image;
class Text;

struct UiFactory {
    Engine& engine;

    /// An empty element anchored at `anchor` of its parent, `size` canvas units, at `position`.
    GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size,
                        Vec2 position = {}, bool active = true);
    /// An element stretched over its parent.
    GameObject* Stretched(const std::string& name, GameObject* parent, bool active = true);
    Image* AddImage(GameObject* go, Color color, float cornerRadius = 0.0f);
    Text* AddLabel(GameObject* go, const std::string& text, float fontSize, Color color);
    /// A rounded pill button with a centred caption.
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position,
                       const std::string& caption, Color fill, Color captionColor, bool active = true);
};

} // namespace bb

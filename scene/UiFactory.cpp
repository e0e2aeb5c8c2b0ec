/*
 * Builds interface objects in two layers: Element and Stretched create an object and place its
 * RectTransform, while AddImage and AddLabel put visuals on an object that already exists.
 * MakeButton combines them into a finished button.
 */
#include "scene/UiFactory.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bb {

GameObject* UiFactory::Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size,
                               Vec2 position, bool active) {
    GameObject* go = engine.CreateObject(name, parent, active);
    go->AddComponent<RectTransform>()->Place(anchor, size, position);
    return go;
}

GameObject* UiFactory::Stretched(const std::string& name, GameObject* parent, bool active) {
    GameObject* go = engine.CreateObject(name, parent, active);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

Image* UiFactory::AddImage(GameObject* go, Color color, float cornerRadius) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Text* UiFactory::AddLabel(GameObject* go, const std::string& text, float fontSize, Color color) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->color = color;
    return label;
}

// The image and the Button sit on the root, the caption on a child stretched over it. Sizes derive
// from the height: at size.y = 100 the corner radius is 50, which makes the ends half circles, and
// the font size is 42.
Button* UiFactory::MakeButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size,
                              Vec2 position, const std::string& caption, Color fill, Color captionColor,
                              bool active) {
    GameObject* go = Element(name, parent, anchor, size, position, active);
    AddImage(go, fill, size.y * 0.5f);
    auto* button = go->AddComponent<Button>();
    // The caption is created active even if the button is not; as a child it appears together with
    // the button.
    GameObject* label = Stretched(name + "_caption", go);
    AddLabel(label, caption, size.y * 0.42f, captionColor);
    return button;
}

} // namespace bb

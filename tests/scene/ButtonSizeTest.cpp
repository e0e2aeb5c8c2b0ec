// Every button of the scene is big enough for a finger: on a phone 360 CSS pixels wide a canvas unit
// is a third of a pixel, and a touch target wants 44 pixels each way (132 units).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

constexpr float kLeastUnits = 132.0f;

void Collect(GameObject& go, std::vector<GameObject*>& out) {
    if (go.GetComponent<Button>()) out.push_back(&go);
    for (GameObject* child : go.children())
        Collect(*child, out);
}

TEST(ButtonSize, EveryButtonIsAtLeast44PixelsEachWayOnA360PixelPhone) {
    GameHarness game;
    game.Boot();
    std::vector<GameObject*> buttons;
    for (GameObject* root : game.engine().roots())
        Collect(*root, buttons);
    ASSERT_GT(buttons.size(), 10u) << "the scene's buttons were not found";
    for (GameObject* b : buttons) {
        // The laid-out size: a popup's buttons are scaled to nothing while it is closed.
        const Vec2 size = b->GetComponent<RectTransform>()->Size();
        EXPECT_GE(size.x, kLeastUnits) << b->name();
        EXPECT_GE(size.y, kLeastUnits) << b->name();
    }
}

} // namespace
} // namespace bb::test

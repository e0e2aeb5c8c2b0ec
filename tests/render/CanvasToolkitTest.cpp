// The interface toolkit as screens use it: what a press lands on, and where a screen point falls
// inside a rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "platform/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bb::test {
namespace {

/// A home screen with a play button, and a popup (dimmer, card, close button) over it.
struct PopupScreen : EngineFixture {
    GameObject* canvas = nullptr;
    GameObject* popup = nullptr;
    GameObject* dimmer = nullptr;
    Button* play = nullptr;
    Button* close = nullptr;
    // Holds the pointers given to MakeButton, not copies of the text, so the names must outlive
    // the screen; string literals do.
    std::vector<const char*> clicks;

    GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos = {}) {
        GameObject* go = engine.CreateObject(name, parent);
        go->AddComponent<RectTransform>()->Place(anchor, size, pos);
        return go;
    }
    Button* MakeButton(const char* name, GameObject* parent, Vec2 anchor, Vec2 size) {
        GameObject* go = Element(name, parent, anchor, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The handler captures this, so a PopupScreen must stay where it was built; after a copy
        // or move the buttons would still write to the old object.
        b->onClick = [this, name] { clicks.push_back(name); };
        return b;
    }
    // Order matters here: a later sibling lies on top, so play comes before popup, and the dimmer
    // before the card, or it would cover the close button. On the 1080 x 1920 canvas play is
    // anchored at y = 0.62 * 1920 = 1190.4 and the card at 576, far enough apart that a press on
    // play meets the dimmer and not the card.
    PopupScreen() {
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        play = MakeButton("play", canvas, {0.5f, 0.62f}, {520, 160});
        popup = engine.CreateObject("popup", canvas);
        popup->AddComponent<RectTransform>()->Stretch();
        dimmer = engine.CreateObject("dimmer", popup);
        dimmer->AddComponent<RectTransform>()->Stretch();
        dimmer->AddComponent<Image>()->color = Color::Clear(); // invisible, still blocks
        GameObject* card = Element("card", popup, {0.5f, 0.3f}, {800, 400});
        card->AddComponent<Image>();
        close = MakeButton("close", card, {0.5f, 0.5f}, {200, 100});
    }
    // Both events are handled in the one frame run here, so a test that wants to see the button
    // held queues Down by itself.
    void Tap(Vec2 p, int id = 0) {
        engine.eventSystem().Queue(PointerAction::Down, id, p);
        engine.eventSystem().Queue(PointerAction::Up, id, p);
        Frames(1);
    }
    Vec2 Centre(Button* b) { return b->GetComponent<RectTransform>()->CanvasRect().Center(); }
};

TEST(CanvasToolkit, PressGoesToTheTopmostElementAndTheDimmerShieldsTheScreen) {
    PopupScreen s;
    Vec2 playAt = s.Centre(s.play);
    EXPECT_EQ(s.engine.eventSystem().Raycast(s.Centre(s.close)), &s.close->gameObject());
    EXPECT_EQ(s.engine.eventSystem().Raycast(playAt), s.dimmer);

    // The first tap ends on the dimmer, which has no Button, so the one click recorded is the
    // second tap's.
    s.Tap(playAt);
    s.Tap(s.Centre(s.close));
    ASSERT_EQ(s.clicks.size(), 1u);
    EXPECT_STREQ(s.clicks[0], "close");

    // Switching off the popup takes its children along, dimmer included, so the same point now
    // reaches play.
    s.popup->SetActive(false);
    s.Tap(playAt);
    ASSERT_EQ(s.clicks.size(), 2u);
    EXPECT_STREQ(s.clicks[1], "play");
}

TEST(CanvasToolkit, GroupThatLetsThePointerThroughAndAHigherCanvas) {
    PopupScreen s;
    // The group sits on the popup alone, yet the dimmer below it in the tree lets the press
    // through too.
    s.popup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    s.Tap(s.Centre(s.play));
    ASSERT_EQ(s.clicks.size(), 1u) << "a group that does not block lets the press reach the button";

    // A canvas of higher sort order wins even when made first.
    GameObject* top = s.engine.CreateObject("TopCanvas");
    // This canvas is made after the first, so it is the sort order that puts it below, not the
    // order of creation.
    top->AddComponent<Canvas>()->sortOrder = -1;
    top->AddComponent<RectTransform>()->Stretch();
    GameObject* cover = s.engine.CreateObject("cover", top);
    cover->AddComponent<RectTransform>()->Stretch();
    cover->AddComponent<Image>();
    EXPECT_EQ(s.engine.eventSystem().Raycast(s.Centre(s.play)), &s.play->gameObject())
        << "sort order -1 is below";
    top->GetComponent<Canvas>()->sortOrder = 5;
    EXPECT_EQ(s.engine.eventSystem().Raycast(s.Centre(s.play)), cover);
}

TEST(CanvasToolkit, ButtonLooksPressedWhileHeldAndClicksOnlyWhenReleasedOverIt) {
    PopupScreen s;
    s.popup->SetActive(false);
    Vec2 at = s.Centre(s.play);
    s.engine.eventSystem().Queue(PointerAction::Down, 3, at);
    s.Frames(1);
    EXPECT_TRUE(s.play->isPressed());
    // Play is 160 high and anchored at y = 1190.4, so 1800 is well clear of it. Move and Up are
    // both queued before the one frame that handles them.
    s.engine.eventSystem().Queue(PointerAction::Move, 3, {at.x, 1800.0f});
    s.engine.eventSystem().Queue(PointerAction::Up, 3, {at.x, 1800.0f});
    s.Frames(1);
    EXPECT_FALSE(s.play->isPressed());
    EXPECT_TRUE(s.clicks.empty()) << "released away from the button";

    s.play->interactable = false;
    s.Tap(at);
    EXPECT_TRUE(s.clicks.empty());
    EXPECT_FALSE(s.play->isPressed()) << "a button that cannot be pressed never looks pressed";
}

TEST(CanvasToolkit, ACancelledPressReleasesTheButtonWithoutAClick) {
    PopupScreen s;
    s.popup->SetActive(false);
    Vec2 at = s.Centre(s.play);
    s.engine.eventSystem().Queue(PointerAction::Down, 2, at);
    s.Frames(1);
    ASSERT_TRUE(s.play->isPressed());
    // Cancel comes at the very point where an Up would click, so the kind of event alone makes the
    // difference.
    s.engine.eventSystem().Queue(PointerAction::Cancel, 2, at);
    s.Frames(1);
    EXPECT_FALSE(s.play->isPressed());
    EXPECT_TRUE(s.clicks.empty()) << "taken away over the button, still no click";
    EXPECT_FALSE(s.engine.eventSystem().IsPointerDown(2));
    s.Tap(at, 2);
    EXPECT_EQ(s.clicks.size(), 1u) << "the same pointer taps again as ever";
}

TEST(CanvasToolkit, ScreenPointToRectanglePoint) {
    EngineFixture f;
    GameObject* canvas = f.engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* panel = f.engine.CreateObject("panel", canvas);
    auto* rect = panel->AddComponent<RectTransform>();

    // Local points are measured from the pivot in the rectangle's own units: subtract the anchor's
    // canvas point plus position, then divide by the scale. For the bottom anchor that origin is
    // (540, 1920 - 150) = (540, 1770), so (600, 1770) becomes (60, 0). At half scale, (560, 970)
    // lies (20, 10) from the centre and becomes (40, 20).
    struct Case {
        const char* what;
        Vec2 anchor, size, position, pivot;
        float scale;
        Vec2 canvasPoint, local;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {200, 100}, {0, 0}, {0.5f, 0.5f}, 1.0f, {540, 960}, {0, 0}},
        {"corner of a centred rect",
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {0.5f, 0.5f},
         1.0f,
         {440, 910},
         {-100, -50}},
        {"top-left pivot, offset", {0, 0}, {300, 300}, {100, 50}, {0, 0}, 1.0f, {130, 70}, {30, 20}},
        {"bottom anchor", {0.5f, 1}, {300, 200}, {0, -150}, {0.5f, 0.5f}, 1.0f, {600, 1770}, {60, 0}},
        {"scaled by half", {0.5f, 0.5f}, {200, 100}, {0, 0}, {0.5f, 0.5f}, 0.5f, {560, 970}, {40, 20}},
    };
    for (const Case& c : cases) {
        rect->Place(c.anchor, c.size, c.position, c.pivot);
        panel->transform().SetLocalScale(Vec3{c.scale, c.scale, 1});
        Vec2 local;
        ASSERT_TRUE(rect->CanvasToLocal(c.canvasPoint, local)) << c.what;
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.what;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.what;
        Vec2 back = rect->LocalToCanvas(local);
        EXPECT_NEAR(back.x, c.canvasPoint.x, 1e-3f) << c.what;
        EXPECT_NEAR(back.y, c.canvasPoint.y, 1e-3f) << c.what;
    }
    // A popup scaled to nothing has no inside.
    panel->transform().SetLocalScale(Vec3{0, 0, 1});
    Vec2 local;
    // A zero scale squeezes the whole rectangle into one point, which cannot be turned back into a
    // local one, so the call must report failure.
    EXPECT_FALSE(rect->CanvasToLocal({540, 960}, local));
    // The rectangle of a scaled child includes its parent's scale.
    panel->transform().SetLocalScale(Vec3{0.5f, 0.5f, 1});
    rect->Place({0.5f, 0.5f}, {400, 200});
    GameObject* child = f.engine.CreateObject("child", panel);
    child->AddComponent<RectTransform>()->Stretch();
    // The child fills the 400 x 200 panel, which at half scale covers 200 x 100 about (540, 960),
    // so its corner is at 540 - 100 = 440 and 960 - 50 = 910.
    Rect r = child->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_EQ(r, (Rect{440, 910, 200, 100}));
}

} // namespace
} // namespace bb::test

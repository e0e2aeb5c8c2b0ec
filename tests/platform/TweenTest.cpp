#include <gtest/gtest.h>

#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"
#include "platform/TweenManager.h"
#include "platform/ui/CanvasGroup.h"

namespace bb::test {
namespace {

class TweenTest : public ::testing::Test, public EngineFixture {
protected:
    // The engine comes from a base class, so it exists before these members are initialised; their
    // order matters too, as t needs go.
    GameObject* go = engine.CreateObject("box");
    Transform& t = go->transform();
    TweenManager& tweens = engine.tweens();
};

TEST_F(TweenTest, EndsExactlyOnItsValueThenRunsItsCompletion) {
    // A value that float steps would not hit exactly.
    t.SetPosition(Vec3{0.62f, 2.85f, 0});
    int completed = 0;
    tweens.MoveY(t, 2.85f - 0.65f, 0.11f).OnComplete([&] { ++completed; });
    Frames(3);
    EXPECT_GT(t.position().y, 2.2f);
    EXPECT_LT(t.position().y, 2.85f);
    EXPECT_EQ(t.position().x, 0.62f) << "one axis only";
    Frames(5);
    // Exact equality is meant: the last step has to store the target itself, not a sum of steps.
    EXPECT_EQ(t.position().y, 2.85f - 0.65f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

struct EaseCase {
    Ease ease;
    float atHalf;
};

// For OutBack, 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2 = 1.0876975, already past the end
// value.
TEST(EaseTest, CurvesHitTheirKnownPoints) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::InQuad, 0.25f}, {Ease::OutBack, 1.0876975f}};
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f) << static_cast<int>(c.ease);
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    }
}

TEST_F(TweenTest, DelayAndPerAxisScale) {
    t.SetLocalScale(Vec3{1, 1, 1});
    // At 60 frames a second, 12 frames last 0.2 s, just the delay, and 20 last 0.333 s, past the
    // end at 0.3 s.
    tweens.ScaleX(t, 0.0f, 0.1f).SetDelay(0.2f);
    Frames(12);
    EXPECT_EQ(t.localScale().x, 1.0f) << "nothing moves during the delay";
    Frames(8);
    EXPECT_EQ(t.localScale().x, 0.0f);
    EXPECT_EQ(t.localScale().y, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    bool completed = false;
    tweens.Scale(t, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    Frames(10);
    float mid = t.localScale().x;
    tweens.Kill(&t);
    Frames(100);
    EXPECT_EQ(t.localScale().x, mid);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, InactiveOrDestroyedTargetsEndUntouched) {
    auto* group = go->AddComponent<CanvasGroup>();
    bool completed = false;
    tweens.Fade(*group, &group->alpha, 0.0f, 0.2f).OnComplete([&] { completed = true; });
    go->SetActive(false);
    Frames(30);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(completed);

    go->SetActive(true);
    tweens.Move(t, Vec3{5, 5, 0}, 0.2f).OnComplete([&] { completed = true; });
    // From here go, t and group are dangling, so only the flag may be checked.
    engine.Destroy(go);
    Frames(30); // the sanitizer build catches any touch of the freed transform
    EXPECT_FALSE(completed);
}

// Many targets whose tweens end at different frames, so the list is compacted between the kills
// and the queries: each target's own tweens, and only those, are found.
TEST_F(TweenTest, KillsAndQueriesFindEachTargetsOwnTweensAmongMany) {
    constexpr int kCount = 300;
    std::vector<GameObject*> objects;
    int completed = 0;
    for (int i = 0; i < kCount; ++i) {
        GameObject* o = engine.CreateObject("dot");
        objects.push_back(o);
        // Target i runs for i + 1 frames (i + 0.5 frames of time); every third one also fades its group out.
        tweens.MoveX(o->transform(), 1.0f, (static_cast<float>(i) + 0.5f) * kFrame).OnComplete([&] {
            ++completed;
        });
        if (i % 3 == 0) {
            auto* group = o->AddComponent<CanvasGroup>();
            tweens.Fade(*group, &group->alpha, 0.0f, 10.0f);
        }
    }
    Frames(101); // the first 100 have ended; the list has been compacted
    EXPECT_EQ(completed, 100);
    for (int i = 0; i < kCount; ++i) {
        Transform& ti = objects[static_cast<size_t>(i)]->transform();
        ASSERT_EQ(tweens.IsTweening(&ti), i >= 100) << i;
        if (i >= 100 && i % 2 == 0) tweens.Kill(&ti);
    }
    for (int i = 100; i < kCount; ++i) {
        GameObject* o = objects[static_cast<size_t>(i)];
        ASSERT_EQ(tweens.IsTweening(&o->transform()), i % 2 == 1) << i;
        if (auto* group = o->GetComponent<CanvasGroup>()) {
            ASSERT_TRUE(tweens.IsTweeningToZero(group)) << i;
        }
    }

    // Destroyed objects take their tweens with them; a new object in a freed slot keeps its own.
    GameObject* kept = objects[151];
    const size_t running = tweens.ActiveCount();
    engine.Destroy(objects[150]); // its fade (the move was killed)
    GameObject* next = engine.CreateObject("late");
    tweens.ScaleY(next->transform(), 0.0f, 1.0f);
    engine.Destroy(objects[153]); // its move and its fade
    EXPECT_EQ(tweens.ActiveCount(), running - 1 + 1 - 2);
    EXPECT_TRUE(tweens.IsTweening(&kept->transform()));
    EXPECT_TRUE(tweens.IsTweeningToZero(&next->transform()));
    Frames(600); // past the fades' 10 s
    EXPECT_EQ(completed, 100 + (kCount - 100) / 2 - 1) << "the odd ones complete, but the destroyed 153";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, OutBackOvershootsAndSettles) {
    t.SetLocalScale(Vec3{0, 0, 0});
    tweens.Scale(t, 1.0f, 0.22f).SetEase(Ease::OutBack);
    float peak = 0.0f;
    // One frame at a time, since the overshoot is gone by the last frame.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, t.localScale().x);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_EQ(t.localScale().x, 1.0f);
}

} // namespace
} // namespace bb::test

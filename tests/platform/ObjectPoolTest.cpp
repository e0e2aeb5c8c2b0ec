#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/ObjectPool.h"

namespace bb::test {
namespace {

class ObjectPoolTest : public ::testing::Test, public EngineFixture {
protected:
    ObjectPool* MakePool(size_t size, bool grow) {
        auto* pool = engine.CreateObject("pool")->AddComponent<ObjectPool>();
        pool->Setup([](Engine& e, GameObject& parent) { return e.CreateObject("copy", &parent, false); },
                    size, grow);
        return pool;
    }
};

TEST_F(ObjectPoolTest, TakePlacesAndActivatesACopyAndDeactivationReturnsIt) {
    ObjectPool* pool = MakePool(2, false);
    GameObject* a = pool->Take(Vec3{1.24f, 2.85f, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), (Vec3{1.24f, 2.85f, 0}));
    GameObject* b = pool->Take(Vec3{});
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->Take(Vec3{}), nullptr) << "a full pool that may not grow gives none";

    // Both copies are out, so this one becomes the only free copy and the next Take must return
    // the same pointer.
    a->SetActive(false);
    EXPECT_EQ(pool->freeCount(), 1u);
    EXPECT_EQ(pool->Take(Vec3{}), a);
}

TEST_F(ObjectPoolTest, AGrowingPoolAlwaysGivesOne) {
    ObjectPool* pool = MakePool(1, true);
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(pool->Take(Vec3{}), nullptr);
    // The first Take uses the initial copy and the other four each add one.
    EXPECT_EQ(pool->size(), 5u);
}

TEST_F(ObjectPoolTest, SwitchingThePoolOffDoesNotReturnTakenCopies) {
    ObjectPool* pool = MakePool(1, false);
    GameObject* a = pool->Take(Vec3{});
    // Only the copy's own deactivation may free it.
    pool->gameObject().SetActive(false);
    pool->gameObject().SetActive(true);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(pool->Take(Vec3{}), nullptr);
}

// The free list hands out the copy that has waited longest, however many turns have gone by, and
// lists a copy once however often it is handed back.
TEST_F(ObjectPoolTest, CopiesComeBackOutInTheOrderTheyWentBackOverManyTurns) {
    constexpr size_t kCopies = 7;
    ObjectPool* pool = MakePool(kCopies, false);
    std::vector<GameObject*> out;
    for (size_t i = 0; i < kCopies; ++i)
        out.push_back(pool->Take(Vec3{}));
    ASSERT_EQ(pool->Take(Vec3{}), nullptr);
    for (int turn = 0; turn < 40; ++turn) {
        // Back in a shuffled order, three at a time out again: the order must hold across turns.
        std::vector<GameObject*> back;
        for (size_t k = 0; k < 3; ++k) {
            GameObject* copy = out[(static_cast<size_t>(turn) * 5 + k * 3) % out.size()];
            if (std::find(back.begin(), back.end(), copy) != back.end()) continue;
            copy->SetActive(false);
            pool->Return(copy); // a second hand-back of the same copy changes nothing
            back.push_back(copy);
        }
        ASSERT_EQ(pool->freeCount(), back.size());
        ASSERT_EQ(pool->activeCount(), kCopies - back.size());
        for (GameObject* expected : back)
            ASSERT_EQ(pool->Take(Vec3{}), expected) << "turn " << turn;
        ASSERT_EQ(pool->Take(Vec3{}), nullptr) << "turn " << turn;
    }
}

} // namespace
} // namespace bb::test

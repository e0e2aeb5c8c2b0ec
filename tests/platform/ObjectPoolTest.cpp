/*
 * Checks how an object pool hands out copies and gets them back. MakePool builds a pool of a given
 * size, and each test then calls Take until the pool is empty or has grown. Nothing is handed back
 * by a call on the pool: deactivating a copy is what frees it.
 */
#include <gtest/gtest.h>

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

} // namespace
} // namespace bb::test

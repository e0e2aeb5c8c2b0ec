// Pooled particle bursts hand themselves back when their particles are done; looping ones never do.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/EngineFixture.h"
#include "platform/ObjectPool.h"
#include "platform/render/ParticleSystem.h"
#include "shell/PtclOff.h"

namespace bb::test {
namespace {

// The object is created inactive so that loop, duration and PtclOff are all in place before the
// first activation wakes the components.
GameObject* MakeBurst(Engine& e, bool loop, float duration) {
    GameObject* go = e.CreateObject("burst", nullptr, false);
    auto* p = go->AddComponent<ParticleSystem>();
    p->loop = loop;
    p->duration = duration;
    go->AddComponent<PtclOff>();
    return go;
}

// The second round shows that activation restarts both the burst and the watch on it. At 60 frames
// a second, 28 frames stay below the 0.5 s duration and 32 frames, 0.53 s, are past it.
TEST(PtclOff, BurstSwitchesOffWhenItStopsAndAgainAfterEachReuse) {
    EngineFixture f;
    GameObject* go = MakeBurst(f.engine, false, 0.5f);
    for (int use = 0; use < 2; ++use) {
        go->SetActive(true);
        // Nothing here assigns the particle field; it has to be filled in by the time SetActive
        // returns.
        EXPECT_EQ(go->GetComponent<PtclOff>()->particle, go->GetComponent<ParticleSystem>());
        f.Frames(28); // 0.47 s
        EXPECT_TRUE(go->activeSelf()) << "use " << use << ": still bursting";
        f.Frames(4);
        EXPECT_FALSE(go->activeSelf()) << "use " << use << ": stopped, so handed back";
    }
}

TEST(PtclOff, LoopingSystemIsNeverSwitchedOff) {
    EngineFixture f;
    GameObject* go = MakeBurst(f.engine, true, 0.2f);
    go->SetActive(true);
    // 600 frames are 10 s, fifty times the 0.2 s duration.
    f.Frames(600);
    EXPECT_TRUE(go->activeSelf());
}

TEST(PtclOff, PooledBurstReturnsToItsPool) {
    EngineFixture f;
    GameObject* poolObject = f.engine.CreateObject("pool");
    auto* pool = poolObject->AddComponent<ObjectPool>();
    // The pool holds one copy, built inactive under the pool's own object, and does not grow when
    // that copy is out.
    pool->Setup(
        [](Engine& e, GameObject& parent) {
            GameObject* go = e.CreateObject("burst", &parent, false);
            go->AddComponent<ParticleSystem>()->duration = 0.1f;
            go->AddComponent<PtclOff>();
            return go;
        },
        1, false);
    GameObject* first = pool->Take(Vec3{});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->Take(Vec3{}), nullptr) << "the only copy is out";
    // Ten frames are 0.17 s, past the 0.1 s burst. Nobody gives the object back by hand: being
    // inactive is what makes it free for the next Take.
    f.Frames(10);
    EXPECT_EQ(pool->Take(Vec3{}), first) << "switched off, so free again";
}

} // namespace
} // namespace bb::test

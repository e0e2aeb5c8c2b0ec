// Two engines in one process keep their state apart: each has its own scene singletons, and class-wide
// Instance reads follow whichever engine is running the code.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"

namespace bb::test {
namespace {

class Manager : public Behaviour, public HasInstance<Manager> {
public:
    using Behaviour::Behaviour;
    void Awake() override { Instance = this; }
    int tag = 0;
};

/// Records which Manager its game reaches, from each place the engine runs game code.
class Reader : public Behaviour {
public:
    using Behaviour::Behaviour;
    void Awake() override { seen.push_back(Manager::Instance); }
    void Update() override {
        seen.push_back(Manager::Instance);
        if (!invoked) {
            invoked = true;
            Invoke(BB_METHOD(Later), 0.05f);
        }
    }
    void Later() { seen.push_back(Manager::Instance); }
    std::vector<Manager*> seen;
    bool invoked = false;
};

Manager* AddManager(EngineFixture& f, int tag) {
    auto* m = f.engine.CreateObject("manager")->AddComponent<Manager>();
    m->tag = tag;
    return m;
}

TEST(EngineState, EachEngineReachesItsOwnSingletonsWhicheverScopeIsOpen) {
    auto first = std::make_unique<EngineFixture>();
    auto second = std::make_unique<EngineFixture>(); // its scope is now the innermost
    Manager* one = AddManager(*first, 1);
    Manager* two = AddManager(*second, 2);
    EXPECT_EQ(Manager::Instance, two) << "outside any call, the innermost scope's game is read";
    {
        EngineScope reading(first->engine);
        EXPECT_EQ(Manager::Instance, one);
    }

    // Activation, updates and delayed calls of the first engine run as that engine, even while the
    // second's scope is the one the test holds.
    GameObject* readerObject = first->engine.CreateObject("reader", nullptr, false);
    auto* reader = readerObject->AddComponent<Reader>();
    readerObject->SetActive(true);
    first->Frames(6);
    second->Frames(6);
    ASSERT_GE(reader->seen.size(), 8u);
    for (Manager* seen : reader->seen)
        EXPECT_EQ(seen, one);

    // One engine's manager dying leaves the other's slot alone; the first engine going away leaves
    // the second current and whole.
    first->engine.Destroy(&one->gameObject());
    {
        EngineScope reading(first->engine);
        EXPECT_EQ(Manager::Instance, nullptr);
    }
    EXPECT_EQ(Manager::Instance, two);
    first.reset(); // ends out of order: the scope opened after it stays
    EXPECT_EQ(EngineScope::Current(), &second->engine);
    EXPECT_EQ(Manager::Instance, two);
    EXPECT_EQ(Manager::Instance->tag, 2);
    second.reset();
    EXPECT_EQ(EngineScope::Current(), nullptr);
}

} // namespace
} // namespace bb::test

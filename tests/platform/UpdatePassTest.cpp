// The update and overlay passes call only the behaviours whose class has its own Update or OnGUI,
// in the order the behaviours were made, whatever leaves or joins the passes meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"

namespace bb::test {
namespace {

std::vector<std::string> g_calls;

/// Has neither an Update nor an OnGUI of its own; counts its Starts to show it still started.
class Quiet : public Behaviour {
public:
    using Behaviour::Behaviour;
    void Start() override { g_calls.push_back("quiet.Start"); }
};

class Loud : public Behaviour {
public:
    Loud(GameObject& owner, std::string tag) : Behaviour(owner), tag_(std::move(tag)) {}
    void Update() override {
        g_calls.push_back(tag_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnGUI() override { g_calls.push_back(tag_ + ".OnGUI"); }
    std::function<void()> onUpdate;

private:
    std::string tag_;
};

class UpdatePassTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Loud* AddLoud(const std::string& tag) { return f.engine.CreateObject(tag)->AddComponent<Loud>(tag); }
    GameObject* AddQuiet() {
        GameObject* go = f.engine.CreateObject("quiet");
        go->AddComponent<Quiet>();
        return go;
    }
    std::vector<std::string> FrameCalls() {
        g_calls.clear();
        f.Frames(1);
        return g_calls;
    }
    CountingEngineFixture f;
};

TEST_F(UpdatePassTest, OwnUpdatesRunInCreationOrderAroundBehavioursThatHaveNone) {
    AddQuiet();
    AddLoud("a");
    GameObject* quiet = AddQuiet();
    AddLoud("b");
    AddQuiet();
    f.Frames(1); // starts
    const std::vector<std::string> steady{"a.Update", "b.Update", "a.OnGUI", "b.OnGUI"};
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(FrameCalls(), steady) << "frame " << frame;

    // A quiet behaviour switched off and on again, or a new one, changes nothing in the passes.
    quiet->SetActive(false);
    EXPECT_EQ(FrameCalls(), steady);
    quiet->SetActive(true);
    AddQuiet();
    EXPECT_EQ(FrameCalls(),
              (std::vector<std::string>{"quiet.Start", "a.Update", "b.Update", "a.OnGUI", "b.OnGUI"}));
    EXPECT_EQ(FrameCalls(), steady);
}

TEST_F(UpdatePassTest, BehavioursDestroyedOrAddedDuringThePassKeepTheOthersInOrder) {
    Loud* a = AddLoud("a");
    AddQuiet();
    Loud* b = AddLoud("b");
    AddQuiet();
    AddLoud("c");
    f.Frames(2); // starts, and the quiet ones leave the passes

    // a destroys b before b's turn and makes d, which waits for the next frame.
    bool once = true;
    a->onUpdate = [&] {
        if (!once) return;
        once = false;
        f.engine.Destroy(&b->gameObject());
        AddLoud("d");
    };
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"a.Update", "c.Update", "a.OnGUI", "c.OnGUI"}));
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "a.OnGUI",
                                                      "c.OnGUI", "d.OnGUI"}));

    // A behaviour destroying itself in its Update leaves the overlay pass at once.
    a->onUpdate = [&] { f.engine.Destroy(&a->gameObject()); };
    EXPECT_EQ(FrameCalls(),
              (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "c.OnGUI", "d.OnGUI"}));
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"c.Update", "d.Update", "c.OnGUI", "d.OnGUI"}));
}

} // namespace
} // namespace bb::test

/*
 * Takes behaviours through activation, first frames and destruction, and compares the exact order
 * of their callbacks. A probe component adds its tag and the callback's name to one shared list,
 * which is emptied before each test and again before a phase of interest. Awake, OnEnable,
 * OnDisable and OnDestroy arrive during the call that causes them, while Start and Update wait for
 * a frame. The scene test looks at the objects themselves instead of the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/EngineFixture.h"

namespace bb::test {
namespace {

std::vector<std::string> g_calls;

// HasInstance<Probe> supplies the static Instance pointer, which the destroy test sets by hand and
// expects to be cleared.
class Probe : public Behaviour, public HasInstance<Probe> {
public:
    Probe(GameObject& o, std::string tag) : Behaviour(o), tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override {
        // Logs the first update only, so the expected lists stay the same however many frames a
        // test runs.
        if (updates++ == 0) g_calls.push_back(tag_ + ".Update");
    }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    int updates = 0;

private:
    std::string tag_;
};

class ActivationTest : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(ActivationTest, AwakeOnceThenEnableAtActivationAndStartBeforeFirstUpdate) {
    GameObject* parent = engine.CreateObject("parent", nullptr, false);
    // The child is active in itself; only its parent holds it back.
    GameObject* child = engine.CreateObject("child", parent);
    parent->AddComponent<Probe>("p");
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_calls.empty()) << "nothing wakes while the parent is inactive";

    parent->SetActive(true);
    // The parent comes first, and each object gets both calls before the next gets any.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));

    g_calls.clear();
    Frames(1);
    // Start runs as a pass over all objects before the first Update of any of them.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "c.Start", "p.Update", "c.Update"}));

    g_calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}))
        << "Awake runs once; Start is not repeated";
}

// The start pass is skipped while no awake behaviour waits for its Start, so whatever ends a
// behaviour's wait (its Start, its destruction before or after it) must leave the others waiting.
TEST_F(ActivationTest, ABehaviourWokenAndSwitchedOffBeforeItsFirstFrameStillStartsWhenItComesBack) {
    GameObject* started = engine.CreateObject("started");
    started->AddComponent<Probe>("s");
    GameObject* early = engine.CreateObject("early");
    early->AddComponent<Probe>("e");
    early->SetActive(false); // awake, its Start still to come
    GameObject* doomed = engine.CreateObject("doomed");
    doomed->AddComponent<Probe>("d");
    engine.Destroy(doomed); // awake and destroyed before its Start
    // The started probe gets its Start here, while the early one is off and must stay in waiting.
    Frames(2);
    // This probe's wait ended long ago; ending it a second time could make the early one look as
    // if it had started.
    engine.Destroy(started); // destroyed after its Start
    g_calls.clear();

    early->SetActive(true);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e.OnEnable", "e.Start", "e.Update"}));

    // By now nothing is waiting, so a newcomer must bring the start pass back.
    GameObject* late = engine.CreateObject("late");
    late->AddComponent<Probe>("l");
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"l.Start", "l.Update"}));
}

TEST_F(ActivationTest, DestroyDisablesThenDestroysAndClearsInstance) {
    GameObject* go = engine.CreateObject("go");
    auto* probe = go->AddComponent<Probe>("x");
    Probe::Instance = probe;
    g_calls.clear();
    engine.Destroy(go);
    // No frame has run: both calls happen inside Destroy, disabling first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.OnDisable", "x.OnDestroy"}));
    EXPECT_EQ(Probe::Instance, nullptr);
    EXPECT_EQ(engine.Find("go"), nullptr);
}

TEST_F(ActivationTest, SceneLoadKeepsSurvivorsAndRebuildsTheRest) {
    int builds = 0;
    engine.RegisterScene("S", [&](Engine& e) {
        ++builds;
        e.CreateObject("scene-object");
    });
    engine.LoadScene("S");
    GameObject* keeper = engine.CreateObject("keeper");
    keeper->DontDestroyOnLoad();
    // The id is kept, not the pointer, because the second load destroys the object and an id can
    // still be asked about afterwards.
    ObjectId oldId = engine.Find("scene-object")->id();

    engine.LoadScene("S");
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(engine.registry().IsAlive(oldId));
    EXPECT_NE(engine.Find("scene-object"), nullptr);
    // The same pointer, so the survivor is the original object and not a rebuilt one.
    EXPECT_EQ(engine.Find("keeper"), keeper);

    // An unknown name is reported in the log, and the test carries on.
    engine.LoadScene("Nope");
    EXPECT_TRUE(engine.log().Contains("Scene not found: Nope"));
}

} // namespace
} // namespace bb::test

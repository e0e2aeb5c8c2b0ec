/*
 * Runs a game session for tests and turns their input calls into pointer events. Boot comes first,
 * since the named helpers look objects up in the loaded scene. Each input helper queues its events
 * in the engine's event system and then runs a frame, so a test can check the result as soon as
 * the call returns.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "core/InGameManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace bb::test {

namespace {
SessionOptions HarnessOptions(uint64_t seed, std::string dataDir, bool initAllData) {
    SessionOptions options;
    options.seed = seed;
    options.dataDir = std::move(dataDir);
    options.initAllData = initAllData;
    return options;
}
} // namespace

// The session keeps working with services_ and current_ needs the session's engine, so the members
// must stay declared in the order services_, session_, current_.
GameHarness::GameHarness(uint64_t seed, std::string dataDir, bool initAllData)
    : session_(
          std::make_unique<GameSession>(HarnessOptions(seed, std::move(dataDir), initAllData), &services_)),
      current_(session_->engine()) {}

void GameHarness::Boot() {
    session_->Start();
    // One manager per frame under the loader; a few frames more than it has children.
    RunFrames(12);
    ASSERT_NE(InGameManager::Instance, nullptr) << "the loader did not start the run state";
}

// A failed ASSERT returns from this helper only; the calling test goes on unless it checks for the
// failure itself.
void GameHarness::Click(const std::string& name) {
    GameObject* target = engine().Find(name);
    ASSERT_NE(target, nullptr) << "no object named " << name;
    auto* rect = target->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << name << " is not an interface object";
    ASSERT_TRUE(target->activeInHierarchy() && GroupAlpha(*target) > 0.0f) << name << " is not visible";
    Vec2 c = rect->CanvasRect().Center();
    // Down and Up go into the same frame here, whereas Tap spends one frame on each.
    engine().eventSystem().Queue(PointerAction::Down, 0, c);
    engine().eventSystem().Queue(PointerAction::Up, 0, c);
    session_->Frame();
}

void GameHarness::Tap(const std::string& name) {
    GameObject* target = engine().Find(name);
    ASSERT_NE(target, nullptr) << "no object named " << name;
    auto* rect = target->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << name << " is not an interface object";
    const Vec2 c = rect->CanvasRect().Center();
    Press(c.x, c.y);
    Release(c.x, c.y);
}

void GameHarness::Press(float x, float y, int id) {
    engine().eventSystem().Queue(PointerAction::Down, id, {x, y});
    session_->Frame();
}

void GameHarness::Drag(float x, float y, int id) {
    engine().eventSystem().Queue(PointerAction::Move, id, {x, y});
    session_->Frame();
}

void GameHarness::Release(float x, float y, int id) {
    engine().eventSystem().Queue(PointerAction::Up, id, {x, y});
    session_->Frame();
}

void GameHarness::Cancel(float x, float y, int id) {
    engine().eventSystem().Queue(PointerAction::Cancel, id, {x, y});
    session_->Frame();
}

} // namespace bb::test

// The home screen's line for progress that cannot be kept follows the store's word, both ways.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSession.h"
#include "platform/EngineScope.h"
#include "platform/GameObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "support/RecordingServices.h"

namespace bb::test {
namespace {

/// A store whose writes can be switched off, as a browser's full quota does.
class SwitchedStore : public MemoryPreferenceStore {
public:
    // Read anew at each call, so a test flips the answer in mid-session by setting `keeps`. It
    // starts false, so a session built on this store begins with progress that cannot be kept.
    bool CanKeep() const override { return keeps; }
    bool keeps = false;
};

TEST(KeepNotice, SaysSoOnTheHomeScreenOnlyWhileProgressCannotBeKept) {
    RecordingServices services;
    auto owned = std::make_unique<SwitchedStore>();
    // Taken before the move: `owned` is empty once the session has the store, and this reference
    // stays good for as long as the session lives.
    SwitchedStore& store = *owned;
    SessionOptions options;
    options.seed = 4;
    GameSession session(options, &services, std::move(owned));
    EngineScope current(session.engine());
    session.Start();
    session.RunSeconds(1.0);
    GameObject* line = session.engine().Find("tmp_keepNotice");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy() && GroupAlpha(*line) > 0.0f) << "shown with the home screen";

    store.keeps = true;
    // One frame is all the line gets to follow the store, in both directions.
    session.RunFrames(1);
    EXPECT_FALSE(line->activeInHierarchy()) << "gone once writes work again";
    store.keeps = false;
    session.RunFrames(1);
    EXPECT_TRUE(line->activeInHierarchy());
}

// With no store passed in, the session uses its default one. The line object must still exist,
// only inactive.
TEST(KeepNotice, NotShownWhenTheStoreKeepsEverything) {
    RecordingServices services;
    SessionOptions options;
    options.seed = 4;
    GameSession session(options, &services);
    EngineScope current(session.engine());
    session.Start();
    session.RunSeconds(1.0);
    GameObject* line = session.engine().Find("tmp_keepNotice");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->activeInHierarchy());
}

} // namespace
} // namespace bb::test

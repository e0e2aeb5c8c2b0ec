#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif
#include <gtest/gtest.h>

#include "core/InGameManager.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

TEST(FrameAllocation, AWarmedUpFrameAllocatesNothing) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil([] { return InGameManager::Instance->touchPanel->activeInHierarchy(); }, 5.0));
    game.RunSeconds(1.0);

    AllocationScope scope;
    game.RunFrames(120);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(FrameAllocation, PausingAndResumingAWarmedUpGameAllocatesNothing) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil([] { return InGameManager::Instance->touchPanel->activeInHierarchy(); }, 5.0));
    // The turn's run is kept once the screen is at rest, a moment after aiming comes on.
    game.RunSeconds(1.0);
    // Once round first: the pause screen's tweens and labels are made the first time it opens, and
    // the kept run written as the game goes to the background.
    game.session().Background();
    game.RunSeconds(0.5);
    game.Click("btn_resume");
    game.RunSeconds(0.5);

    AllocationScope scope;
    game.session().Background();
    game.RunFrames(60);
    game.session().Foreground();
    game.Click("btn_resume");
    game.RunFrames(60);
    EXPECT_EQ(scope.Count(), 0u);
}

// The pointer escapes through a volatile, so the compiler may not drop the new/delete pair.
int* volatile escapedAllocation = nullptr;

TEST(FrameAllocation, TheCounterSeesAnAllocation) {
    AllocationScope scope;
    escapedAllocation = new int(3);
    EXPECT_EQ(scope.Count(), 1u);
    delete escapedAllocation;
    escapedAllocation = nullptr;
#ifndef __EMSCRIPTEN__
    // SDL's blocks too: a surface is one of them at least. The web build has no SDL.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_GT(scope.Count(), 1u);
    SDL_FreeSurface(s);
#endif
}

} // namespace
} // namespace bb::test

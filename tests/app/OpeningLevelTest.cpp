// A run is built from the balls the player owns when PLAY is pressed, whatever came before it: a
// fresh launch, the settings popup's restart, or an earlier run. The journey checker watches each
// journey with the same rule.
#include <gtest/gtest.h>

#include <string>

#include "autoplay/JourneyChecker.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/FieldProbe.h"
#include "shooting/BallShootingManager.h"
#include "support/GameHarness.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

void FreshLaunch(GameHarness&) {}

void AfterTheRestart(GameHarness& game) {
    game.Click("btn_setting");
    game.RunSeconds(0.5);
    game.Click("btn_home");
    // The scene comes up again, one manager per frame.
    game.RunSeconds(0.5);
    ASSERT_TRUE(game.RunUntil([&] { return Visible(game, "btn_playFirst"); }, 2.0));
}

void AfterARun(GameHarness& game) {
    PlayToGameOver(game);
    game.RunSeconds(0.35);
    game.Click("btn_noThanks");
    game.RunSeconds(0.6);
    game.Click("btn_getCoin");
    game.RunSeconds(0.6);
}

struct Before {
    const char* name;
    void (*play)(GameHarness&);
};

class OpeningLevel : public ::testing::TestWithParam<Before> {};

TEST_P(OpeningLevel, IsTheBallsOwnedAtPlay) {
    GameHarness game;
    JourneyChecker checker{game.engine(), 1};
    game.session().SetFrameWatcher([&] { checker.Check(); });
    game.Boot();
    GetParam().play(game);
    if (::testing::Test::HasFatalFailure()) return;

    // One more normal ball bought at home, just before PLAY.
    InGameUIManager& hud = *InGameUIManager::Instance;
    hud.CoinValueChange(GameManager::Instance->PriceCoculator(0) - GameManager::Instance->i_coin);
    hud.UpgradeButtonSetting();
    game.RunSeconds(0.1);
    game.Click("btn_upgrade0");
    const int32_t owned = GameManager::Instance->OwnedBalls(0);
    ASSERT_EQ(owned, 2) << "the purchase did not go through";
    ASSERT_EQ(GameManager::Instance->i_coin, 0);

    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
    const InGameManager& run = *InGameManager::Instance;
    EXPECT_EQ(run.i_hpLevel, owned + 1) << "the first row was not of level " << owned;
    EXPECT_EQ(BallShootingManager::Instance->list_i_ballIndex.size(), static_cast<size_t>(owned));
    int32_t weakest = 0;
    for (const BoxView& b : FieldBoxes()) {
        if (weakest == 0 || b.hp < weakest) weakest = b.hp;
    }
    EXPECT_GE(weakest, owned) << "a box of the opening rows weaker than the balls owned";
    game.RunFrames(1);
    EXPECT_TRUE(checker.ok()) << checker.message();
    game.session().SetFrameWatcher(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Journeys, OpeningLevel,
                         ::testing::Values(Before{"FreshLaunch", FreshLaunch},
                                           Before{"AfterTheRestart", AfterTheRestart},
                                           Before{"AfterARun", AfterARun}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace bb::test

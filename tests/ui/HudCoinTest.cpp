// The coin balance: saved at once on every change, the label counted up for a gain and rewritten at
// once for a spend, with the same pulse either way.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

TEST(HudCoins, AGainIsSavedAtOnceAndCountedUpInAFifthOfASecondWithAPulse) {
    GameHarness game;
    StartRun(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    Text& label = LabelOf(game, "tmp_coinValue");
    ASSERT_EQ(GameManager::Instance->i_coin, 1);

    // The balance and the saved value change within the call, 1 + 500 = 501; only the label lags
    // behind while it counts up.
    hud.CoinValueChange(500);
    EXPECT_EQ(GameManager::Instance->i_coin, 501);
    EXPECT_EQ(game.engine().prefs().GetInt("i_coin", 0), 501);
    EXPECT_FLOAT_EQ(ScaleOf(game, "tmp_coinValue"), 1.1f);

    // The count-up lasts 0.2 s and six frames are 0.1 s, so the text must be somewhere between the
    // two balances.
    game.RunFrames(6); // 0.1 s: halfway up
    const std::string halfway = label.text();
    EXPECT_NE(halfway, "1");
    EXPECT_NE(halfway, "501");
    EXPECT_FLOAT_EQ(ScaleOf(game, "tmp_coinValue"), 1.1f) << "the pulse waits 0.1 s";

    // Thirteen frames in all are about 0.217 s, just past the end of the count but well inside the
    // pulse.
    game.RunFrames(7); // a little past 0.2 s
    EXPECT_EQ(label.text(), "501");
    EXPECT_FALSE(hud.isCoinCounting());
    EXPECT_GT(ScaleOf(game, "tmp_coinValue"), 1.0f) << "the pulse lasts 0.6 s";
    game.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(ScaleOf(game, "tmp_coinValue"), 1.0f);
}

TEST(HudCoins, ASpendOrAZeroChangeRewritesTheLabelAtOnceAndPulses) {
    struct Case {
        int32_t start, change, after;
        const char* shown;
    };
    // The spend covers the thousands separator as well, 1200 - 50 showing as 1,150; the zero
    // change shows that a pulse does not depend on the amount.
    for (const Case c : {Case{1200, -50, 1150, "1,150"}, Case{80, 0, 80, "80"}}) {
        SCOPED_TRACE(c.change);
        GameHarness game;
        StartRun(game);
        // The balance is set directly, which leaves the label out of date until CoinValueChange
        // rewrites it.
        GameManager::Instance->i_coin = c.start;
        InGameUIManager::Instance->CoinValueChange(c.change);
        EXPECT_EQ(game.engine().prefs().GetInt("i_coin", 0), c.after);
        EXPECT_EQ(LabelOf(game, "tmp_coinValue").text(), c.shown);
        EXPECT_FALSE(InGameUIManager::Instance->isCoinCounting());
        EXPECT_FLOAT_EQ(ScaleOf(game, "tmp_coinValue"), 1.1f);
        game.RunSeconds(0.8);
        EXPECT_FLOAT_EQ(ScaleOf(game, "tmp_coinValue"), 1.0f);
    }
}

TEST(HudCoins, ASpendDuringACountUpEndsOnTheTrueBalance) {
    GameHarness game;
    StartRun(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    hud.CoinValueChange(1000);
    // Three frames are 0.05 s, a quarter of the count-up, so the spend arrives while the label is
    // still moving towards 1001.
    game.RunFrames(3);
    hud.CoinValueChange(-300);
    // The wait outlasts the rest of the old count, which would otherwise leave 1001 on the label
    // in place of 701.
    game.RunSeconds(0.5);
    EXPECT_EQ(GameManager::Instance->i_coin, 701);
    EXPECT_EQ(LabelOf(game, "tmp_coinValue").text(), "701") << "the stopped count-up must not overwrite it";
}

} // namespace
} // namespace bb::test

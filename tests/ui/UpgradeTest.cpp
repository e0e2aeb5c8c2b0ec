// The home screen's upgrade row: prices by kind and count, locked while coins are short, and a
// purchase that spends, saves one more ball, rebuilds the volley and re-evaluates the whole row.
#include <gtest/gtest.h>

#include <array>

#include "core/GameManager.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shooting/BallShootingManager.h"
#include "ui/BallUpgradeButton.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

// Looks the button up through the current HUD on each call, because the purchase test boots a new
// game for every case.
BallUpgradeButton& Upgrade(int i) {
    return *InGameUIManager::Instance->ballUpBtn[static_cast<size_t>(i)];
}

// Checks the four buttons in index order, which is also their i_type. A locked button is both not
// interactable and drawn at half alpha, so the two have to change together.
void ExpectRow(const std::array<int32_t, 4>& prices, const std::array<bool, 4>& pressable) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        BallUpgradeButton& b = Upgrade(i);
        EXPECT_EQ(b.i_type, i);
        EXPECT_EQ(b.i_upPrice, prices[static_cast<size_t>(i)]);
        EXPECT_EQ(b.btn_upgrade->interactable, pressable[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(b.cg_btn->alpha, pressable[static_cast<size_t>(i)] ? 1.0f : 0.5f);
    }
}

TEST(Upgrade, AFreshStartShowsEveryPriceAndLocksTheWholeRow) {
    GameHarness game;
    game.Boot();
    ExpectRow({50, 200, 300, 300}, {false, false, false, false});
    // A new game already owns one ball of kind 0 and none of the others.
    const char* counts[] = {"x1", "x0", "x0", "x0"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "btn_upgrade" + std::to_string(i);
        EXPECT_TRUE(Visible(game, name));
        EXPECT_EQ(LabelOf(game, name + "_count").text(), counts[i]);
    }
    EXPECT_EQ(LabelOf(game, "btn_upgrade1_price").text(), "200");
    EXPECT_EQ(Upgrade(1).img_ball->sprite, BallShootingManager::Instance->sp_bomb);
}

// In the first case 250 coins buy kind 1 for 200. The 50 left still unlock kind 0, whose price is
// exactly 50, while kind 1 now costs 400 and locks. The other two cases spend their last coin, so
// the whole row locks.
TEST(Upgrade, APurchaseSpendsSavesABallRebuildsTheVolleyAndReevaluatesTheRow) {
    struct Case {
        int32_t coins;
        int bought;
        std::array<bool, 4> before;
        int32_t left;
        std::array<int32_t, 4> prices;
        std::array<bool, 4> after;
        const char* count;
    };
    const Case cases[] = {
        {250, 1, {true, true, false, false}, 50, {50, 400, 300, 300}, {true, false, false, false}, "x1"},
        {300, 2, {true, true, true, true}, 0, {50, 200, 600, 300}, {false, false, false, false}, "x1"},
        {50, 0, {true, false, false, false}, 0, {100, 200, 300, 300}, {false, false, false, false}, "x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", kind " + std::to_string(c.bought));
        GameHarness game;
        game.services().resourceRoot = "/nonexistent/boxburst-upgrade-tests";
        game.Boot();
        GameManager::Instance->i_coin = c.coins;
        // The coins were assigned straight to the field, so the row is recomputed here before its
        // locks are checked.
        InGameUIManager::Instance->UpgradeButtonSetting();
        const std::array<int32_t, 4> prices{50, 200, 300, 300};
        ExpectRow(prices, c.before);
        // Taken before the purchase, so the later check is about one added ball and not about how
        // many a new game starts with.
        const size_t volley = BallShootingManager::Instance->list_i_ballIndex.size();

        const std::string name = "btn_upgrade" + std::to_string(c.bought);
        game.Click(name);
        EXPECT_EQ(GameManager::Instance->i_coin, c.left);
        // The default of -1 tells a missing key from a saved 0, which is what two of the cases
        // leave.
        EXPECT_EQ(game.engine().prefs().GetInt("i_coin", -1), c.left);
        ExpectRow(c.prices, c.after);
        EXPECT_EQ(LabelOf(game, name + "_count").text(), c.count);
        EXPECT_EQ(BallShootingManager::Instance->list_i_ballIndex.size(), volley + 1);
        // The new ball comes last because a fresh volley holds no kind above 0. With higher kinds
        // already owned, this check would not hold for a lower one.
        EXPECT_EQ(BallShootingManager::Instance->list_i_ballIndex.back(), c.bought)
            << "the volley list keeps kind order";
        EXPECT_EQ(SoundsPlayed(game, "gettBall"), 1u);
        EXPECT_EQ(LabelOf(game, "tmp_coinValue").text(), std::to_string(c.left));

        // Locked buttons ignore presses: nothing more is spent.
        if (!c.after[static_cast<size_t>(c.bought)]) {
            // This runs in all three cases, since each purchase leaves its own button too dear: 50
            // coins against 400, 0 against 600 and 0 against 100.
            game.Click(name);
            EXPECT_EQ(GameManager::Instance->i_coin, c.left);
        }
    }
}

TEST(Upgrade, EachPurchaseRaisesThePriceByOneStep) {
    GameHarness first;
    first.Boot();
    GameManager::Instance->i_coin = 1000;
    InGameUIManager::Instance->UpgradeButtonSetting();
    first.Click("btn_upgrade3");
    first.Click("btn_upgrade3");
    // The two purchases cost 300 and then 600, so 1000 coins leave 100, and the third ball is
    // priced at 900. The price is computed again after the first click; a stale one would leave
    // 400.
    EXPECT_EQ(GameManager::Instance->i_coin, 100);
    EXPECT_EQ(first.engine().prefs().GetInt("i_lazerVerticalBallCount", 0), 2);
    EXPECT_EQ(Upgrade(3).i_upPrice, 900);
}

} // namespace
} // namespace bb::test

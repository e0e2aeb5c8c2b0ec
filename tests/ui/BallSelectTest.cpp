// The reward ball selection: offers by level and crowding, what each offer shows and grants, and
// how the popup blocks aiming and consumes exactly one pending reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shooting/BallShootingManager.h"
#include "shooting/ShootingProbe.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallSelectProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

using Offer = std::vector<int32_t>;

// Returns a copy, so a volley read before a payout keeps its old contents while the live list
// grows, and Added can compare the two.
std::vector<int32_t> Volley() {
    return BallShootingManager::Instance->list_i_ballIndex;
}

/// Entries appended to the volley list since `before`.
std::vector<int32_t> Added(const std::vector<int32_t>& before) {
    std::vector<int32_t> now = Volley();
    EXPECT_GE(now.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), now.begin())) << "balls already owned changed";
    // New balls are expected at the end of the list, so what lies past the old length is what was
    // granted: from {0} to {0, 1, 1} gives {1, 1}. The min keeps the start of the range within
    // `now` when the list has become shorter.
    return {now.begin() + static_cast<long>(std::min(before.size(), now.size())), now.end()};
}

// The parentheses matter: they ask for `count` copies of `kind`, so Balls(4, 2) is {4, 4}. Braces
// would make a list of the two numbers themselves.
std::vector<int32_t> Balls(int kind, int count) {
    return std::vector<int32_t>(static_cast<size_t>(count), kind);
}

/// Fills the field with `boxes` one-point boxes, seven to a line from the top down.
void FieldOf(int boxes) {
    // Starts from an empty field so that the number of boxes is exactly the one asked for.
    ClearFieldNow();
    // The integer division picks the line and the remainder the column. With 39 boxes, indices 0
    // to 34 fill five lines and 35 to 38 put four boxes on a sixth, at 2.85 - 5 * 0.65 = -0.40.
    for (int i = 0; i < boxes; ++i)
        PlaceSquare(1, false, false, Vec3{kColumnX[i % 7], 2.85f - 0.65f * static_cast<float>(i / 7), 0.0f});
}

// One corner of the level and crowding table. `sets` is the whole family of triples allowed there,
// each in button order; as a set it can be compared with the draws whatever their order or
// repeats.
struct LevelCase {
    int32_t hpLevel;
    int boxes;
    std::set<Offer> sets;
};

// Each draw must belong to the expected family, and after all the draws every member must have
// turned up, so both a foreign triple and a missing one fail the test.
TEST(BallSelect, OffersComeFromTheFamilyOfTheLevelAndCrowdingAndEverySetOfItTurnsUp) {
    // The cases sit on both sides of two limits: level 50 against 51, and 39 boxes against 40.
    // Moving either limit by one changes the family that some case gets.
    const LevelCase cases[] = {
        {50, 39, {{0, 1, 30}, {2, 3, 20}, {0, 2, 30}, {0, 3, 30}, {1, 3, 20}}},
        {51, 39, {{10, 11, 31}, {12, 13, 21}, {11, 13, 31}, {10, 12, 21}, {11, 12, 31}}},
        {50, 40, {{4, 2, 40}, {4, 0, 40}, {4, 1, 40}}},
        {51, 40, {{4, 12, 41}, {4, 10, 41}, {4, 11, 41}, {4, 13, 41}}},
    };
    GameHarness game(3);
    StartRun(game);
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("hp level " + std::to_string(c.hpLevel) + ", " + std::to_string(c.boxes) + " boxes");
        FieldOf(c.boxes);
        InGameManager::Instance->i_hpLevel = c.hpLevel;
        std::set<Offer> seen;
        // A family has up to five triples and one draw shows one of them, so the draw is repeated
        // many times before the final comparison expects them all.
        for (int draw = 0; draw < 60; ++draw) {
            // Called directly, without asking for a row, so the box count and level set above are
            // still the ones in force for every draw.
            Popup().JudgeLevel();
            const Offer offer = OfferTypes();
            EXPECT_TRUE(c.sets.count(offer)) << offer[0] << ", " << offer[1] << ", " << offer[2];
            seen.insert(offer);
            // Whether an offer is paid for by an ad goes with the button, not with the types
            // drawn: the first two stay free and the third is the ad offer in every family.
            EXPECT_FALSE(Popup().ballSelectButton0->isAdItem);
            EXPECT_FALSE(Popup().ballSelectButton1->isAdItem);
            EXPECT_TRUE(Popup().ballSelectButton2Ad->isAdItem);
        }
        EXPECT_EQ(seen, c.sets);
    }
}

/// One of a button's sprite fields.
using SpriteOf = const Sprite* (*)(const BallSelectButton&);
// A lambda without captures converts to a plain function pointer, so the table can name sprite
// fields before any button exists. The field is read from the button under test when the check
// runs.
#define SPRITE(field) [](const BallSelectButton& button) -> const Sprite* { return button.field; }

// A null `count` or `two0` skips that label check. `two1` is read whenever `two0` is set, so the
// two go together, and `info` is called for every row and must not be null.
struct Look {
    int32_t type;
    bool oneBall, twoBalls, adIcon;
    SpriteOf ball; // null: img_ball unchanged
    SpriteOf info;
    const char* count; // one-ball label
    const char* two0;  // two-ball labels
    const char* two1;
    int32_t kind, n; // the first kind and count of the offer
};

TEST(BallSelect, EachOfferShowsItsGroupPicturesAndCounts) {
    const Look looks[] = {
        {0, true, false, false, SPRITE(sp_normalBall), SPRITE(sp_normal), "x3", nullptr, nullptr, 0, 3},
        {1, true, false, false, SPRITE(sp_bombBall), SPRITE(sp_bomb), "x1", nullptr, nullptr, 1, 1},
        {2, true, false, false, SPRITE(sp_lzHorizonBall), SPRITE(sp_lzHorizon), "x1", nullptr, nullptr, 2, 1},
        {3, true, false, false, SPRITE(sp_lzVerticalBall), SPRITE(sp_lzVertical), "x1", nullptr, nullptr, 3,
         1},
        {4, false, false, false, nullptr, SPRITE(sp_removeLine), nullptr, nullptr, nullptr, 0, 0},
        {10, true, false, false, SPRITE(sp_normalBall), SPRITE(sp_normal), "x5", nullptr, nullptr, 0, 5},
        {11, true, false, false, SPRITE(sp_bombBall), SPRITE(sp_bomb), "x2", nullptr, nullptr, 1, 2},
        {12, true, false, false, SPRITE(sp_lzHorizonBall), SPRITE(sp_lzHorizon), "x2", nullptr, nullptr, 2,
         2},
        {13, true, false, false, SPRITE(sp_lzVerticalBall), SPRITE(sp_lzVertical), "x2", nullptr, nullptr, 3,
         2},
        {20, true, false, true, SPRITE(sp_lzAllBall), SPRITE(sp_lzAll), "x1", nullptr, nullptr, 4, 1},
        {21, true, false, true, SPRITE(sp_lzAllBall), SPRITE(sp_lzAll), "x2", nullptr, nullptr, 4, 2},
        {30, false, true, true, nullptr, SPRITE(sp_normalBomb), nullptr, "x3", "x1", 0, 3},
        {31, false, true, true, nullptr, SPRITE(sp_normalBomb), nullptr, "x5", "x2", 0, 5},
        {40, true, false, true, SPRITE(sp_normalBall), SPRITE(sp_removeLineAndBall), "x3", nullptr, nullptr,
         0, 3},
        {41, true, false, true, SPRITE(sp_normalBall), SPRITE(sp_removeLineAndBall), "x5", nullptr, nullptr,
         0, 5},
    };
    GameHarness game;
    StartRun(game);
    // One button is used for all the types, so each row also shows that ButtonSetting can switch
    // from any group to another.
    BallSelectButton& b = *Popup().ballSelectButton2Ad;
    for (const Look& l : looks) {
        SCOPED_TRACE("type " + std::to_string(l.type));
        // A marker left from before: no type leaves anything of an offer shown earlier (a launch
        // that comes back to a run has a button that showed no other offer).
        b.ButtonSetting(0, true);
        // For rows whose `ball` is null the picture must still be null afterwards, which shows
        // that ButtonSetting left it alone.
        b.img_ball->sprite = nullptr;
        // No row expects -1, so even type 4, which grants no balls, has to write its zeros over
        // these markers.
        b.i_ballType = -1;
        b.i_count = -1;
        // The ad flag is true even for the free types, yet their rows expect no ad icon: the icon
        // follows the type, not the flag.
        b.ButtonSetting(l.type, true);
        EXPECT_EQ(b.go_oneball->activeSelf(), l.oneBall);
        EXPECT_EQ(b.go_twoballs->activeSelf(), l.twoBalls);
        EXPECT_EQ(b.go_adIcon->activeSelf(), l.adIcon);
        EXPECT_EQ(b.img_ball->sprite, l.ball ? l.ball(b) : nullptr);
        EXPECT_EQ(b.img_ballInfo->sprite, l.info(b));
        if (l.count) {
            EXPECT_EQ(b.tmp_ballCount->text(), l.count);
        }
        if (l.two0) {
            EXPECT_EQ(b.tmp_ballCountTwo0->text(), l.two0);
            EXPECT_EQ(b.tmp_ballCountTwo1->text(), l.two1);
        }
        // Only the first kind of a two-ball offer is held here: type 30 gives kind 0 and count 3.
        // Its second kind is checked by the payout in PremiumOffersGrantTheirBallsOncePaid.
        EXPECT_EQ(b.i_ballType, l.kind);
        EXPECT_EQ(b.i_count, l.n);
    }
}

TEST(BallSelect, ASpecialBoxOpensThePopupAtTheNextRowAndAimingIsBlockedUntilAnOfferIsTaken) {
    GameHarness game(5);
    StartRun(game);
    EarnRewards(1);
    EXPECT_EQ(InGameManager::Instance->i_special, 1);
    EXPECT_FALSE(Popup().isOpened) << "the popup waits for the next row";

    RequestRowAndWaitForOffers(game);
    ASSERT_TRUE(Popup().isOpened);
    EXPECT_EQ(OfferTypes().size(), 3u);
    // The field's own TouchON comes while the popup is up; the dimmer still keeps the pad from firing.
    game.RunSeconds(0.6);
    Aim(game, {0.0f, 300.0f});
    // Both counters are needed: a volley that had already landed would leave no ball in flight but
    // would show among the arrived ones.
    EXPECT_EQ(BallShootingManager::Instance->BallsInFlight(), 0);
    EXPECT_EQ(BallShootingManager::Instance->i_arrivedBall, 0) << "a volley left under the popup";

    ASSERT_TRUE(TakeOfferIfOpen(game));
    EXPECT_EQ(InGameManager::Instance->i_special, 0);
    EXPECT_TRUE(TouchPanelOn());
    EXPECT_FALSE(game.engine().Find("rt_popupBallSelect")->activeSelf());
    EXPECT_FALSE(game.engine().Find("img_fade_ballSelect")->activeSelf());
    Aim(game, {0.0f, 300.0f});
    EXPECT_GT(BallShootingManager::Instance->i_arrivedBall, 0) << "aiming works again";
}

TEST(BallSelect, AFreeBallOfferAddsExactlyItsBallsToThisRunOnly) {
    struct Grant {
        int32_t type;
        std::vector<int32_t> balls;
    };
    const Grant grants[] = {
        {0, Balls(0, 3)},  {1, Balls(1, 1)},  {2, Balls(2, 1)},  {3, Balls(3, 1)},
        {10, Balls(0, 5)}, {11, Balls(1, 2)}, {12, Balls(2, 2)}, {13, Balls(3, 2)},
    };
    GameHarness game;
    StartRun(game);
    const GameManager& gm = *GameManager::Instance;
    // Taken before any offer, to be compared after all eight grants: the balls go into the run's
    // volley, and these counts must not move.
    const int32_t saved[] = {gm.i_normalBallCount, gm.i_bombBallCount, gm.i_lazerHorizonBallCount,
                             gm.i_lazerVerticalBallCount, gm.i_lazerAllBallCount};
    for (const Grant& g : grants) {
        SCOPED_TRACE("type " + std::to_string(g.type));
        EarnRewards(1);
        RequestRowAndWaitForOffers(game);
        ASSERT_TRUE(Popup().isOpened);
        // Replaces whatever was drawn for this button, so every type is paid out whatever the
        // draw. It has to follow the wait, once the popup has set its own offers.
        Popup().ballSelectButton1->ButtonSetting(g.type, false);
        const std::vector<int32_t> before = Volley();
        // The baselines are read just before the click because the field has just gained a row and
        // the sounds add up over the loop.
        const size_t field = BoxSpawnManager::Instance->list_trBox.size();
        const size_t clicks = SoundsPlayed(game, "btn");
        game.Click("btn_ballSelect1");
        EXPECT_EQ(Added(before), g.balls);
        EXPECT_EQ(BoxSpawnManager::Instance->list_trBox.size(), field) << "no line removal";
        EXPECT_EQ(SoundsPlayed(game, "btn"), clicks + 1);
        EXPECT_FALSE(Popup().isOpened);
        EXPECT_EQ(InGameManager::Instance->i_special, 0);
        EXPECT_TRUE(TouchPanelOn());
        // Lets the popup finish fading before the next pass opens it again; the field is then
        // emptied so that the rows of eight passes don't pile up.
        game.RunSeconds(0.4);
        ClearFieldNow();
    }
    // Nothing of it is saved, and the next run's volley is built from the saved counts again.
    const int32_t after[] = {gm.i_normalBallCount, gm.i_bombBallCount, gm.i_lazerHorizonBallCount,
                             gm.i_lazerVerticalBallCount, gm.i_lazerAllBallCount};
    EXPECT_TRUE(std::equal(std::begin(saved), std::end(saved), std::begin(after)));
    InGameManager::Instance->GameInit();
    // Only kind 0 is expected, although the loop added kinds 1 to 3 to the volley: the new run
    // must drop them all.
    EXPECT_EQ(Volley(), Balls(0, saved[0]));
}

TEST(BallSelect, TheFreeLineRemovalExplodesTheLowestLinesAndAddsNoBalls) {
    GameHarness game;
    StartRun(game);
    FieldOf(35); // five full lines
    EarnRewards(1);
    RequestRowAndWaitForOffers(game);
    ASSERT_TRUE(Popup().isOpened);
    Popup().ballSelectButton0->ButtonSetting(4, false);
    const std::vector<int32_t> before = Volley();
    // Starts above the top line at 2.85, so any box lowers it. It is measured after the new row
    // and before the click, since the limit below depends on where the lines stand at the removal.
    float lowest = 10.0f;
    for (const BoxView& b : FieldBoxes())
        lowest = std::min(lowest, b.y);

    game.Click("btn_ballSelect0");
    EXPECT_TRUE(Added(before).empty());
    // Lines are 0.65 apart, so the three lowest are at +0, +0.65 and +1.30 and the fourth at
    // +1.95. The limit of +1.625 falls midway between the third and fourth.
    for (const BoxView& b : FieldBoxes())
        EXPECT_GT(b.y, lowest + 0.65f * 2.5f) << "a box of the three lowest lines is left";
    // An empty field would pass the loop above without a single check.
    EXPECT_FALSE(FieldBoxes().empty()) << "only three lines go";
    EXPECT_FALSE(Popup().isOpened);
    EXPECT_TRUE(TouchPanelOn());
}

TEST(BallSelect, PremiumLineRemovalThatBreaksAnotherSpecialLeavesAimingOnAndReopensAtTheNextRow) {
    GameHarness game;
    StartRun(game);
    EarnRewards(1);
    RequestRowAndWaitForOffers(game);
    ASSERT_TRUE(Popup().isOpened);
    // Type 40 joins both effects: three balls of kind 0 and the removal of lines.
    Popup().ballSelectButton2Ad->ButtonSetting(40, true);
    // A special box on the lowest line: the removal explodes it and earns one more reward.
    float lowest = 10.0f;
    for (const BoxView& b : FieldBoxes())
        lowest = std::min(lowest, b.y);
    PlaceSquare(3, true, true, Vec3{kColumnX[3], lowest, 0.0f});
    // Counted rather than taken to be one, because the row that opened the popup may have brought
    // special boxes of its own within the three lines.
    int specialsTaken = 0;
    for (const BoxView& b : FieldBoxes())
        specialsTaken += b.isSpecial && b.y < lowest + 0.65f * 2.5f ? 1 : 0;
    const std::vector<int32_t> before = Volley();

    // Pays the offer out directly, without the prompt or an ad.
    Popup().GetBallSuccess();
    EXPECT_EQ(Added(before), Balls(0, 3));
    for (const BoxView& b : FieldBoxes())
        EXPECT_GT(b.y, lowest + 0.65f * 2.5f);
    EXPECT_FALSE(Popup().isOpened);
    // One reward consumed, one earned for every special box the removal broke.
    EXPECT_EQ(InGameManager::Instance->i_special, specialsTaken);
    EXPECT_TRUE(TouchPanelOn()) << "the close comes after the removal switched aiming off";

    game.RunSeconds(0.4);
    RequestRowAndWaitForOffers(game);
    EXPECT_TRUE(Popup().isOpened);
}

TEST(BallSelect, PremiumOffersGrantTheirBallsOncePaid) {
    struct Grant {
        int32_t type;
        std::vector<int32_t> balls;
    };
    // Pairs are granted first kind first: type 30 adds three of kind 0, then one of kind 1. Type
    // 40 is left to the line removal test.
    const Grant grants[] = {
        {20, Balls(4, 1)},           {21, Balls(4, 2)}, {30, {0, 0, 0, 1}},
        {31, {0, 0, 0, 0, 0, 1, 1}}, {41, Balls(0, 5)},
    };
    GameHarness game;
    StartRun(game);
    for (const Grant& g : grants) {
        SCOPED_TRACE("type " + std::to_string(g.type));
        EarnRewards(1);
        RequestRowAndWaitForOffers(game);
        ASSERT_TRUE(Popup().isOpened);
        Popup().ballSelectButton2Ad->ButtonSetting(g.type, true);
        const std::vector<int32_t> before = Volley();
        const size_t clicks = SoundsPlayed(game, "btn");
        Popup().GetBallSuccess();
        EXPECT_EQ(Added(before), g.balls);
        EXPECT_EQ(SoundsPlayed(game, "btn"), clicks + 1);
        EXPECT_FALSE(Popup().isOpened);
        EXPECT_EQ(InGameManager::Instance->i_special, 0);

        // A payout that arrives once the popup is closed (a free offer taken while the ad's reward
        // was on its way) has nothing left to apply and consumes no other reward.
        InGameManager::Instance->i_special = 1;
        Popup().GetBallSuccess();
        // Compared with the same `before` as the first payout: a second grant of type 20 would
        // show {4, 4} instead of {4}.
        EXPECT_EQ(Added(before), g.balls);
        EXPECT_EQ(InGameManager::Instance->i_special, 1);
        // Takes back the reward set by hand; left in place, it would make two with the next pass's
        // own, and the check for 0 after the payout would fail.
        InGameManager::Instance->i_special = 0;
        game.RunSeconds(0.4);
        ClearFieldNow();
    }
}

TEST(BallSelect, TwoSpecialsInOneTurnOpenThePopupAtTwoConsecutiveRows) {
    GameHarness game;
    StartRun(game);
    EarnRewards(2);
    ASSERT_EQ(InGameManager::Instance->i_special, 2);
    for (int popup = 0; popup < 2; ++popup) {
        SCOPED_TRACE("popup " + std::to_string(popup));
        // The offer taken may be a line removal, and breaking a special box would earn an extra
        // reward and upset the count. Clearing leaves it nothing from earlier rows.
        ClearFieldNow();
        RequestRowAndWaitForOffers(game);
        ASSERT_TRUE(TakeOfferIfOpen(game));
        // Two rewards become 1 after the first popup and 0 after the second, so each popup uses up
        // one.
        EXPECT_EQ(InGameManager::Instance->i_special, 1 - popup);
    }
    ClearFieldNow();
    RequestRowAndWaitForOffers(game);
    // With no reward left, a third row must come without a popup.
    EXPECT_FALSE(Popup().isOpened);
}

TEST(BallSelect, ThePremiumOfferOpensThePromptAndGrantsNothingYet) {
    GameHarness game;
    StartRun(game);
    EarnRewards(1);
    RequestRowAndWaitForOffers(game);
    const std::vector<int32_t> before = Volley();
    const size_t opens = SoundsPlayed(game, "loadopen");
    game.Click("btn_ballSelect2Ad");
    EXPECT_EQ(SoundsPlayed(game, "loadopen"), opens + 1);
    game.RunSeconds(0.6);
    EXPECT_TRUE(game.engine().Find("rt_popupAsk")->activeInHierarchy());
    EXPECT_TRUE(game.engine().Find("btn_askClose")->activeInHierarchy());
    // The selection stays open behind the prompt, with its reward still pending, since only a
    // payout or a close uses it up.
    EXPECT_TRUE(Popup().isOpened);
    EXPECT_EQ(Volley(), before);
    EXPECT_EQ(InGameManager::Instance->i_special, 1);
}

TEST(BallSelect, CloseAnimConsumesOneRewardOnlyWhileOpen) {
    // The end of a run closes an open popup with CloseAnim; doing so twice must not eat a reward
    // that the popup never offered.
    GameHarness game;
    StartRun(game);
    EarnRewards(1);
    RequestRowAndWaitForOffers(game);
    ASSERT_TRUE(Popup().isOpened);
    Popup().CloseAnim();
    EXPECT_FALSE(Popup().isOpened);
    EXPECT_EQ(InGameManager::Instance->i_special, 0);
    // The buttons go dead at once, while the popup is still fading, so a late click cannot take an
    // offer.
    EXPECT_FALSE(Popup().ballSelectButton0->btn_this->interactable);
    Popup().CloseAnim();
    // A close that did not look at whether the popup was open would take the count to -1 here.
    EXPECT_EQ(InGameManager::Instance->i_special, 0);
    game.RunSeconds(0.4);
    EXPECT_FALSE(game.engine().Find("rt_popupBallSelect")->activeSelf());
}

TEST(BallSelect, ARunThatEndsWithThePopupOpenClosesItAndConsumesTheReward) {
    GameHarness game;
    StartRun(game);
    EarnRewards(1);
    RequestRowAndWaitForOffers(game);
    ASSERT_TRUE(Popup().isOpened);
    // Ends the run by a direct call, so no box has to reach the dead line with the popup open.
    InGameUIManager::Instance->JustEND();
    EXPECT_FALSE(Popup().isOpened);
    EXPECT_EQ(InGameManager::Instance->i_special, 0);
    game.RunSeconds(0.4);
    EXPECT_FALSE(game.engine().Find("img_fade_ballSelect")->activeSelf()) << "no dimmer over the ending";
}

} // namespace
} // namespace bb::test

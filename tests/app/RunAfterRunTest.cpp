// A player's game as a whole, through the real scene: run after run, popups that close while the
// player presses, the ending and home, presses during animations and ad payouts that arrive late.
// Each case is a journey that once broke between two parts of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BallKind.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "shell/ButtonInput.h"
#include "shooting/BallShootingManager.h"
#include "shooting/PooledBall.h"
#include "shooting/ShootingProbe.h"
#include "shooting/TouchPad.h"
#include "support/GameHarness.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallSelectProbe.h"
#include "ui/BallUpgradeButton.h"
#include "ui/EndingUIManager.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

constexpr float kPitch = BoxSpawnManager::kLinePitch;

/// The run is over and declined: the ending screen has just been asked for.
void DeclineTheRevive(GameHarness& game) {
    PlayToGameOver(game);
    game.RunSeconds(0.35);
    game.Click("btn_noThanks");
}

/// The height of line `k` below the spawn line, made by the same subtractions as the descent.
float Line(int k) {
    float y = BoxSpawnManager::Instance->trYSpawnPos->position().y;
    for (int i = 0; i < k; ++i)
        y -= kPitch;
    return y;
}

/// Full lines of sturdy boxes on lines 1 to `lines`, lowest first as the field lists them.
void FillLines(int lines) {
    for (int k = lines; k >= 1; --k) {
        for (float x : kColumnX)
            PlaceSquare(500, false, false, {x, Line(k), 0.0f});
    }
}

/// A pending reward and the next row asked for as a returned volley does: the selection opens.
void RequestRowWithReward(GameHarness&) {
    InGameManager& run = *InGameManager::Instance;
    run.i_special = 1;
    run.TouchPadONOFF(false);
    run.NewBoxSpawn();
    ASSERT_TRUE(BallSelectPopupManaber::Instance->isOpened);
}

/// No two boxes in one cell, and every box on a line of the grid.
void ExpectOneBoxPerCell(const char* when) {
    std::set<std::pair<long, long>> cells;
    for (const BoxView& b : FieldBoxes()) {
        const float k = (Line(0) - b.y) / kPitch;
        EXPECT_NEAR(k, std::round(k), 0.02f) << when << ": a box off its line at y " << b.y;
        const bool fresh = cells.insert({std::lround(b.x * 100.0f), std::lround(k)}).second;
        EXPECT_TRUE(fresh) << when << ": two boxes in the cell at " << b.x << ", " << b.y;
    }
}

// --- The cases --------------------------------------------------------------------------------

void PlayFromHomeAfterAnEndingOpensAFreshRun(GameHarness& game) {
    PlayToGameOver(game);
    BallShootingManager& volley = *BallShootingManager::Instance;
    volley.BallAdd(kBallBomb, 2); // won in this run: gone with it
    game.RunSeconds(0.35);
    game.Click("btn_noThanks");
    game.RunSeconds(0.6);
    game.Click("btn_getCoin");
    game.RunSeconds(0.6);
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));

    const InGameManager& run = *InGameManager::Instance;
    EXPECT_EQ(run.i_count, 3);
    EXPECT_EQ(run.i_hpLevel, 2);
    EXPECT_FLOAT_EQ(run.f_boxCountBalance, 0.41f);
    EXPECT_EQ(volley.list_i_ballIndex, std::vector<int32_t>{kBallNormal}) << "the saved volley only";
    std::set<long> lines;
    bool special = false;
    for (const BoxView& b : FieldBoxes()) {
        lines.insert(std::lround((Line(0) - b.y) / kPitch));
        special = special || b.isSpecial;
        EXPECT_LE(b.hp, 2) << "a box of the last run's level";
    }
    EXPECT_EQ(lines.size(), 3u) << "three rows";
    EXPECT_TRUE(special) << "the first row of a run is special";
}

void DecliningWithTheSelectionOpenLeavesAimingOff(GameHarness& game) {
    StartRun(game);
    ClearFieldNow();
    // One box a line above the dead line: the next descent ends the run, at the same row request
    // that opens the reward selection.
    PlaceSquare(50, false, false, {0.0f, Line(8), 0.0f});
    RequestRowWithReward(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    ASSERT_TRUE(game.RunUntil([&] { return hud.isGameOver; }, 2.0));
    game.RunSeconds(0.35);
    game.Click("btn_noThanks");
    EXPECT_FALSE(TouchPanelOn()) << "the closed selection switched aiming on over the ending";
    game.RunSeconds(1.0);
    game.Click("btn_getCoin");
    game.RunSeconds(1.0);
    EXPECT_FALSE(TouchPanelOn()) << "aiming on at home";
}

void AnOfferTakenQuicklyLetsOneVolleyOut(GameHarness& game) {
    StartRun(game);
    ClearFieldNow();
    // A field of five lines: its descent takes long enough for the offer to be taken before the
    // row's own hand-over comes.
    FillLines(5);
    RequestRowWithReward(game);
    game.RunSeconds(0.6);
    ASSERT_FALSE(BoxSpawnManager::Instance->IsInvoking(BB_METHOD_OF(BoxSpawnManager, TouchON)));
    ASSERT_FALSE(TouchPanelOn()) << "the hand-over came already";
    game.Click("btn_ballSelect0");
    ASSERT_FALSE(BallSelectPopupManaber::Instance->isOpened);
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 2.0));
    // The popup's dimmer takes presses until it has faded.
    ASSERT_TRUE(game.RunUntil([&] { return !Visible(game, "img_fade_ballSelect"); }, 1.0));
    BallShootingManager& volley = *BallShootingManager::Instance;
    ASSERT_TRUE(FireAndHold(game, volley.list_i_ballIndex.size()));
    game.RunSeconds(1.5);
    ASSERT_GT(volley.i_arrivedBall, 0) << "the volley is held out";
    EXPECT_FALSE(TouchPanelOn()) << "the row's own hand-over opened a second volley";
}

void ALateEndingPayoutKeepsTheNextRunOnScreen(GameHarness& game) {
    DeclineTheRevive(game);
    game.RunSeconds(0.6);
    GameManager& gm = *GameManager::Instance;
    InGameUIManager& hud = *InGameUIManager::Instance;
    const int32_t earned = hud.endingUIManager->i_score * hud.endingUIManager->iMultipleValue;
    const int32_t before = gm.i_coin;
    RecordingAdService& ads = game.services().recordingAds;
    ads.rewardedReady = true;
    game.Click("btn_getCoinAd");
    ads.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward);
    ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    // Within the payout's half-second delay.
    game.Click("btn_playSecond");
    game.RunSeconds(1.0);
    EXPECT_EQ(gm.i_coin, before + earned) << "the coins were earned";
    EXPECT_NE(hud.animator->currentState(), "EndingHomeUI");
    EXPECT_FALSE(Visible(game, "btn_playFirst")) << "the home screen over the new run";
    EXPECT_TRUE(game.RunUntil(TouchPanelOn, 5.0)) << "the new run hands over to the player";
}

void TheSecondClearingPassSparesTheNextRun(GameHarness& game) {
    DeclineTheRevive(game);
    game.RunSeconds(0.1);
    // The ending screen takes no press this early (the next case); starting a run inside the
    // clearing's 0.2 s must be safe all the same.
    game.engine().Find("ButtonInput")->GetComponent<ButtonInput>()->GetBtnPlaySecondTime();
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
    std::set<long> lines;
    bool special = false;
    for (const BoxView& b : FieldBoxes()) {
        lines.insert(std::lround((Line(0) - b.y) / kPitch));
        special = special || b.isSpecial;
    }
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(special) << "the first row, with its special box, was cleared away";
}

void AFadingEndingScreenTakesNoPress(GameHarness& game) {
    // After the revive the next game over goes straight to the ending, with no popup's dimmer over
    // it: the screen is there but still faded out for 0.1 s.
    PlayToGameOver(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    InGameManager& run = *InGameManager::Instance;
    hud.GameOneMoreAdSuccess();
    for (int rows = 0; rows < 15 && !hud.isGameOver; ++rows) {
        TakeOfferIfOpen(game); // the revive's removal may have broken a special box
        ASSERT_TRUE(game.RunUntil(TouchPanelOn, 2.0));
        run.TouchPadONOFF(false);
        run.NewBoxSpawn();
        game.RunUntil(
            [&] { return hud.isGameOver || TouchPanelOn() || BallSelectPopupManaber::Instance->isOpened; },
            2.0);
    }
    ASSERT_TRUE(hud.isGameOver);
    ASSERT_EQ(hud.animator->currentState(), "Ending");
    game.Tap("btn_playSecond");
    game.RunSeconds(0.2);
    EXPECT_TRUE(hud.isGameOver) << "a press on the unseen screen started a run";

    game.RunSeconds(0.5);
    game.Click("btn_playSecond");
    ASSERT_FALSE(hud.isGameOver);
    // Fading out over the new run: its reward is no longer on offer.
    const int32_t coins = GameManager::Instance->i_coin;
    game.Tap("btn_getCoin");
    EXPECT_EQ(GameManager::Instance->i_coin, coins);
    EXPECT_NE(hud.animator->currentState(), "EndingHomeUI");
}

void ASpendIsCheckedWhenItIsMade(GameHarness& game) {
    StartRun(game);
    GameManager& gm = *GameManager::Instance;
    InGameUIManager& hud = *InGameUIManager::Instance;
    gm.i_coin = 200;
    hud.UpgradeButtonSetting();
    BallUpgradeButton& bomb = *hud.ballUpBtn[kBallBomb];
    ASSERT_TRUE(bomb.btn_upgrade->interactable) << "200 coins cover the first bomb ball";

    RequestRowWithReward(game);
    game.RunSeconds(0.9);
    game.Click("btn_ballSelect2Ad");
    game.RunSeconds(0.6);
    game.Click("btn_askCoin");
    ASSERT_EQ(gm.i_coin, 100);
    EXPECT_FALSE(bomb.btn_upgrade->interactable) << "the row still offers the bomb at 200";

    // A press that still finds it pressable (the same frame as a spend) is checked as it is made.
    bomb.btn_upgrade->interactable = true;
    bomb.GettBtnThis();
    EXPECT_EQ(gm.i_coin, 100);
    EXPECT_EQ(gm.i_bombBallCount, 0);
    EXPECT_FALSE(bomb.btn_upgrade->interactable);
}

void OneMoreTakesNoPressWhileThePopupCloses(GameHarness& game) {
    PlayToGameOver(game);
    game.RunSeconds(0.35);
    RecordingAdService& ads = game.services().recordingAds;
    ads.rewardedReady = true;
    game.Click("btn_noThanks");
    game.Click("btn_gameOverOnemoreAd");
    EXPECT_EQ(ads.CountCalls("ShowRewardedAd"), 0u) << "an ad whose reward nothing can take";
}

void AReleaseMeetsTheAimRules(GameHarness& game) {
    StartRun(game);
    const BallShootingManager& volley = *BallShootingManager::Instance;
    struct Release {
        const char* what;
        Vec2 at; // from the press point, canvas units (y down)
    };
    // Each drag was a good aim (300 straight down); the release is not.
    const Release refused[] = {
        {"a tap that drifted sideways", {420.0f, 20.0f}},
        {"an upward flick", {0.0f, -300.0f}},
        {"back near the press point", {10.0f, 10.0f}},
    };
    for (const Release& r : refused) {
        const size_t cancels = game.log().Count("슈팅 취소");
        game.Press(kPressAt.x, kPressAt.y);
        game.Drag(kPressAt.x, kPressAt.y + 300.0f);
        game.Release(kPressAt.x + r.at.x, kPressAt.y + r.at.y);
        EXPECT_EQ(volley.i_arrivedBall, 0) << r.what << " fired";
        EXPECT_EQ(game.log().Count("슈팅 취소"), cancels + 1) << r.what;
        EXPECT_TRUE(TouchPanelOn()) << r.what << ": the player aims again at once";
    }
    Aim(game, {0.0f, 300.0f});
    EXPECT_EQ(volley.i_arrivedBall, 1) << "a good release still fires";
}

void TheDescentMovesEveryBoxWhileLinesGo(GameHarness& game) {
    StartRun(game);
    ClearFieldNow();
    // 42 boxes: a crowded field, whose selection offers a line removal first.
    FillLines(6);
    const Transform* lastToMove = BoxSpawnManager::Instance->list_trBox.back();
    RequestRowWithReward(game);
    ASSERT_EQ(BallSelectPopupManaber::Instance->ballSelectButton0->i_type, 4);
    game.RunSeconds(0.5);
    ASSERT_FLOAT_EQ(lastToMove->position().y, Line(1)) << "the descent is still under way";
    game.Click("btn_ballSelect0");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 3.0));
    game.RunSeconds(0.3);
    ExpectOneBoxPerCell("after the descent");
    for (const BoxView& b : FieldBoxes())
        EXPECT_NE(std::lround((Line(0) - b.y) / kPitch), 1) << "a box left behind at " << b.x;
}

void BallsInFlightCountsAReusedBallOnce(GameHarness& game) {
    StartRun(game);
    // More bomb balls than their pool holds: balls that land early are fired again.
    SetBalls(1, 80);
    BallShootingManager& volley = *BallShootingManager::Instance;
    Aim(game, {160.0f, 300.0f});
    bool reused = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            int32_t flying = 0;
            for (GameObject* go : AllBalls()) {
                const auto* ball = go->GetComponent<PooledBall>();
                if (go->activeInHierarchy() && ball && !ball->isReturning()) ++flying;
            }
            EXPECT_EQ(volley.BallsInFlight(), flying);
            std::vector<GameObject*> fired = volley.list_go_ball;
            std::sort(fired.begin(), fired.end());
            reused = reused || std::adjacent_find(fired.begin(), fired.end()) != fired.end();
            return volley.i_arrivedBall <= 0 || ::testing::Test::HasFailure();
        },
        120.0));
    EXPECT_TRUE(reused) << "no ball was fired twice: the case did not happen";
}

void ThePressUnderTheReturnButtonAims(GameHarness& game) {
    StartRun(game);
    game.Press(150.0f, 1760.0f);
    EXPECT_NE(Pad().pointerId, -99) << "the return button took the press";
    game.Release(150.0f, 1760.0f);
}

void AClickBeforeTheGameIsUpIsRefused(GameHarness&) {
    TempDir scratch;
    const ShellResult early = RunHeadlessScript("click btn_playFirst\nwait 1\ndump\n", scratch.path());
    EXPECT_EQ(early.code, 2) << early.out;
    EXPECT_NE(early.out.find("script line 1"), std::string::npos) << early.out;
    EXPECT_NE(early.out.find("\"btn_playFirst\" is not visible"), std::string::npos) << early.out;

    TempDir again;
    const ShellResult ready =
        RunHeadlessScript("wait 0.2\nclick btn_playFirst\nwaitfor touch 10\n", again.path());
    EXPECT_EQ(ready.code, 0) << ready.out;
}

struct Journey {
    const char* name;
    void (*play)(GameHarness&);
};

class RunAfterRun : public ::testing::TestWithParam<Journey> {};

TEST_P(RunAfterRun, HoldsTogether) {
    GameHarness game;
    GetParam().play(game);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RunAfterRun,
    ::testing::Values(
        Journey{"PlayFromHomeAfterAnEndingOpensAFreshRun", PlayFromHomeAfterAnEndingOpensAFreshRun},
        Journey{"DecliningWithTheSelectionOpenLeavesAimingOff", DecliningWithTheSelectionOpenLeavesAimingOff},
        Journey{"AnOfferTakenQuicklyLetsOneVolleyOut", AnOfferTakenQuicklyLetsOneVolleyOut},
        Journey{"ALateEndingPayoutKeepsTheNextRunOnScreen", ALateEndingPayoutKeepsTheNextRunOnScreen},
        Journey{"TheSecondClearingPassSparesTheNextRun", TheSecondClearingPassSparesTheNextRun},
        Journey{"AFadingEndingScreenTakesNoPress", AFadingEndingScreenTakesNoPress},
        Journey{"ASpendIsCheckedWhenItIsMade", ASpendIsCheckedWhenItIsMade},
        Journey{"OneMoreTakesNoPressWhileThePopupCloses", OneMoreTakesNoPressWhileThePopupCloses},
        Journey{"AReleaseMeetsTheAimRules", AReleaseMeetsTheAimRules},
        Journey{"TheDescentMovesEveryBoxWhileLinesGo", TheDescentMovesEveryBoxWhileLinesGo},
        Journey{"BallsInFlightCountsAReusedBallOnce", BallsInFlightCountsAReusedBallOnce},
        Journey{"ThePressUnderTheReturnButtonAims", ThePressUnderTheReturnButtonAims},
        Journey{"AClickBeforeTheGameIsUpIsRefused", AClickBeforeTheGameIsUpIsRefused}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace bb::test

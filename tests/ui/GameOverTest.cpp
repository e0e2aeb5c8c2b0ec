// The end of a run: the game-over popup with its one revive, declining it, and the ad-failure popup
// over it.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/AnimationPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/EndingUIManager.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

// The starting value of 100 is returned unchanged when the field has no boxes, so an empty field
// reads as very high.
float LowestBoxY() {
    float lowest = 100.0f;
    for (const BoxView& b : FieldBoxes())
        lowest = std::min(lowest, b.y);
    return lowest;
}

TEST(GameOver, TheFirstGameOverOpensThePopupAndDecliningEndsTheRunWithItsScore) {
    GameHarness game;
    PlayToGameOver(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    EXPECT_EQ(SoundsPlayed(game, "Dead"), 1u);
    EXPECT_TRUE(Visible(game, "rt_popup_gameover"));
    // The popup grows and its backdrop darkens over several frames; 0.35 s is enough for both to
    // reach their end values.
    game.RunSeconds(0.35);
    EXPECT_FLOAT_EQ(ScaleOf(game, "rt_popup_gameover"), 1.0f);
    EXPECT_FLOAT_EQ(hud.img_fade_gameover->color.a, 0.8f);
    EXPECT_FALSE(TouchPanelOn());
    EXPECT_FALSE(BoxSpawnManager::Instance->list_trBox.empty()) << "the field waits for the choice";
    // The score is noted before the decline so that the ending screen's own copy can be compared
    // with it.
    const int32_t score = hud.i_score;
    ASSERT_GT(score, 0);

    game.Click("btn_noThanks");
    EXPECT_EQ(SoundsPlayed(game, "Ending"), 1u);
    EXPECT_EQ(hud.animator->currentState(), "Ending");
    // The popup and its fade need time to disappear, whereas the sound and the animator state
    // above change within the click.
    game.RunSeconds(0.5);
    EXPECT_FALSE(Visible(game, "rt_popup_gameover"));
    EXPECT_FALSE(Visible(game, "img_fade_gameover"));
    EXPECT_TRUE(BoxSpawnManager::Instance->list_trBox.empty());
    EXPECT_TRUE(Visible(game, "btn_getCoin"));
    EXPECT_EQ(hud.endingUIManager->i_score, score);
    EXPECT_EQ(LabelOf(game, "tmp_endScoreValue").text(), std::to_string(score));
    // The flag stays set on the ending screen; it is cleared by a revive or by the next run.
    EXPECT_TRUE(hud.isGameOver);
}

TEST(GameOver, APaidReviveClearsTheLowestLinesAndTheNextGameOverEndsTheRunAtOnce) {
    GameHarness game;
    PlayToGameOver(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    game.RunSeconds(0.35);
    // The height is measured before the revive, as the lines removed can only be seen by comparing
    // the lowest box before and after.
    const float lowest = LowestBoxY();

    RecordingAdService& ads = game.services().recordingAds;
    ads.rewardedReady = true;
    game.Click("btn_gameOverOnemoreAd");
    EXPECT_EQ(ads.CountCalls("ShowRewardedAd"), 1u);
    EXPECT_TRUE(hud.isGameOver) << "nothing until the ad pays out";
    ads.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward);
    ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    // The revive is awaited for up to a second because the payout takes effect while frames run,
    // not inside Raise.
    ASSERT_TRUE(game.RunUntil([&] { return !hud.isGameOver; }, 1.0));
    // The revive leaves this flag false, which is what sends the next game over straight to the
    // ending screen.
    EXPECT_FALSE(hud.isFirstGameOver);
    EXPECT_TRUE(TouchPanelOn());
    EXPECT_FALSE(Visible(game, "rt_popupAdFail"));
    game.RunSeconds(1.0);
    EXPECT_FALSE(Visible(game, "rt_popup_gameover"));
    EXPECT_FALSE(Visible(game, "img_fade_gameover"));
    // Lines are 0.65 apart, so losing the three lowest raises the lowest box by at least 1.95; the
    // 0.01 allows for float rounding.
    EXPECT_GT(LowestBoxY(), lowest + 3 * 0.65f - 0.01f) << "three lines went";
    const int32_t score = hud.i_score;

    // Rows are requested until a box reaches the dead line again. The cap of 15 ends the loop if
    // that does not happen, and the assertion then reports it.
    for (int rows = 0; rows < 15 && !hud.isGameOver; ++rows)
        RequestRow(game, true);
    ASSERT_TRUE(hud.isGameOver);
    EXPECT_GT(hud.i_score, score) << "the run went on with its score";
    // The sound count still stands at the 1 from the first game over, so the popup did not open a
    // second time.
    EXPECT_EQ(SoundsPlayed(game, "Dead"), 1u) << "no second popup";
    EXPECT_FALSE(Visible(game, "rt_popup_gameover"));
    EXPECT_EQ(hud.animator->currentState(), "Ending");
    game.RunSeconds(0.5);
    EXPECT_TRUE(BoxSpawnManager::Instance->list_trBox.empty());
    EXPECT_EQ(hud.endingUIManager->i_score, hud.i_score);
}

TEST(GameOver, AGameOverAfterTheReviveClosesAnOpenRewardSelectionFirst) {
    GameHarness game;
    PlayToGameOver(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    // Calling the payout handler directly skips the ad and uses up the one revive, so the
    // GameOverON call below counts as the second game over.
    hud.GameOneMoreAdSuccess();
    game.RunSeconds(0.5);
    BallSelectPopupManaber::Instance->OpenPopup();
    game.RunSeconds(0.5);
    ASSERT_TRUE(BallSelectPopupManaber::Instance->isOpened);
    hud.GameOverON();
    // No frames run between the game over and this check, so the selection has to be marked closed
    // within the call itself.
    EXPECT_FALSE(BallSelectPopupManaber::Instance->isOpened);
    EXPECT_EQ(hud.animator->currentState(), "Ending");
}

TEST(GameOver, TheAdFailurePopupOpensOverTheOfferAndClosingItLeavesTheChoice) {
    GameHarness game;
    PlayToGameOver(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    game.RunSeconds(0.35);
    game.services().recordingAds.rewardedReady = false;
    game.Click("btn_gameOverOnemoreAd");
    game.RunSeconds(0.3);
    EXPECT_TRUE(Visible(game, "rt_popupAdFail"));
    EXPECT_FLOAT_EQ(ScaleOf(game, "rt_popupAdFail"), 1.0f);
    EXPECT_FLOAT_EQ(hud.img_fade_adfail->color.a, 0.8f);
    // The game-over popup stays up underneath, since a failed ad must not cost the player the
    // choice.
    EXPECT_TRUE(Visible(game, "rt_popup_gameover"));
    EXPECT_TRUE(hud.isGameOver);

    // Reopened (as the ad manager does) before its close has finished: the late completion must not
    // hide it.
    game.Click("btn_adFailClose");
    // After 0.1 s the close is still under way, so the reopening overlaps it. The 0.4 s that
    // follow outlast the old close and would expose a completion that hides the popup.
    game.RunSeconds(0.1);
    hud.AdFailPopupON();
    game.RunSeconds(0.4);
    EXPECT_TRUE(Visible(game, "rt_popupAdFail"));
    EXPECT_TRUE(Visible(game, "img_fade_adfail"));

    // Closed without interruption this time, the popup and its fade do go away, which shows that
    // the reopening did not leave them stuck.
    game.Click("btn_adFailClose");
    game.RunSeconds(0.3);
    EXPECT_FALSE(Visible(game, "rt_popupAdFail"));
    EXPECT_FALSE(Visible(game, "img_fade_adfail"));
    EXPECT_TRUE(Visible(game, "rt_popup_gameover"));
    game.Click("btn_noThanks");
    EXPECT_EQ(hud.animator->currentState(), "Ending");
}

// The failure popup is reached here from the payment prompt over the reward selection. Its close
// button only works if the popup is drawn above both, because a press goes to whatever lies on
// top.
TEST(GameOver, TheAdFailurePopupSitsOverTheRewardSelection) {
    GameHarness game;
    StartRun(game);
    BallSelectPopupManaber::Instance->OpenPopup();
    game.RunSeconds(1.0);
    game.Click("btn_ballSelect2Ad");
    game.RunSeconds(0.3);
    game.Click("btn_askAds"); // no ad ready
    game.RunSeconds(0.3);
    ASSERT_TRUE(Visible(game, "rt_popupAdFail"));
    game.Click("btn_adFailClose");
    game.RunSeconds(0.3);
    EXPECT_FALSE(Visible(game, "rt_popupAdFail")) << "the press went to a popup drawn over it";
    EXPECT_TRUE(BallSelectPopupManaber::Instance->isOpened);
}

TEST(GameOver, ARepeatedOrLateOneMorePayoutAndASecondDeclineChangeNothing) {
    GameHarness game;
    PlayToGameOver(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    game.RunSeconds(0.35);

    // Two presses before the popup has closed end the run once, with the record marker kept.
    game.Click("btn_noThanks");
    game.Click("btn_noThanks");
    EXPECT_EQ(SoundsPlayed(game, "Ending"), 1u);
    // Ending the run twice would lose the marker: the first pass has already stored the score as
    // the best, and an equal score is no record.
    EXPECT_TRUE(hud.endingUIManager->isBestScore);
    game.RunSeconds(0.5);

    hud.GameOneMoreAdSuccess(); // an ad payout after the run was declined
    EXPECT_TRUE(hud.isGameOver);
    EXPECT_FALSE(TouchPanelOn());
    EXPECT_EQ(hud.animator->currentState(), "Ending");

    // A new run: a payout without a game over must not take lines off the field in play.
    game.Click("btn_playSecond");
    ASSERT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
    // The boxes are counted just before the late payout and compared straight after it, with no
    // frames between that could change the field.
    const size_t boxes = FieldBoxes().size();
    hud.GameOneMoreAdSuccess();
    EXPECT_EQ(FieldBoxes().size(), boxes);
    // The ignored payout must not use up the new run's revive either.
    EXPECT_TRUE(hud.isFirstGameOver);
}

} // namespace
} // namespace bb::test

// The half second after a reward, through the real scene: an earned ad reward waits 0.5 s before it
// is paid, and the plain ending reward's interstitial comes 0.5 s after it. Whatever the player
// presses meanwhile, the reward earned is the one paid, once, as the analytics events say, and no
// run starts under the interstitial.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "core/RewardType.h"
#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "shooting/BallShootingManager.h"
#include "support/GameHarness.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/EndingUIManager.h"
#include "ui/HudProbe.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

Button& ButtonOf(GameHarness& game, const std::string& name) {
    return *game.engine().Find(name)->GetComponent<Button>();
}

/// The events this scene has sent since `from`, by name.
std::vector<std::string> EventsSince(size_t from) {
    const std::vector<const char*>& sent = AdsTotalManager::Instance->sentEvents;
    std::vector<std::string> names;
    for (size_t i = from; i < sent.size(); ++i)
        names.emplace_back(sent[i]);
    return names;
}

void ToTheEnding(GameHarness& game) {
    PlayToGameOver(game);
    game.RunSeconds(0.35);
    game.Click("btn_noThanks");
    game.RunSeconds(0.6);
}

/// The reward selection open with its offers popped in, the balance at `coins`.
void ToTheSelection(GameHarness& game, int32_t coins) {
    StartRun(game);
    InGameUIManager& hud = *InGameUIManager::Instance;
    hud.CoinValueChange(coins - GameManager::Instance->i_coin);
    InGameManager& run = *InGameManager::Instance;
    run.i_special = 1;
    run.TouchPadONOFF(false);
    run.NewBoxSpawn();
    ASSERT_TRUE(BallSelectPopupManaber::Instance->isOpened);
    game.RunSeconds(0.9);
}

void ToTheGameOver(GameHarness& game) {
    PlayToGameOver(game);
    game.RunSeconds(0.35);
}

void AskForTheRevive(GameHarness& game) {
    game.Click("btn_gameOverOnemoreAd");
}

void AskAtTheEnding(GameHarness& game) {
    game.Click("btn_getCoinAd");
}

void AskForThePremiumOffer(GameHarness& game) {
    game.Click("btn_ballSelect2Ad");
    game.RunSeconds(0.6); // the prompt's buttons pop in
    game.Click("btn_askAds");
}

struct Screen {
    const char* name;
    /// Brings the screen up; the balance is set here.
    void (*reach)(GameHarness&);
    /// Asks for the rewarded ad.
    void (*ask)(GameHarness&);
    /// The reward choices of the screen, held while the payout is on its way.
    std::vector<const char*> held;
    /// What the player presses inside the half second.
    std::vector<const char*> presses;
    const char* tryEvent;
    const char* successEvent;
    /// What the payout must have done, from the balance and the volley before the ad.
    void (*expectPaid)(GameHarness&, int32_t coins, size_t balls);
};

void ExpectTheAdsEndingCoins(GameHarness& game, int32_t coins, size_t) {
    const EndingUIManager& ending = *InGameUIManager::Instance->endingUIManager;
    EXPECT_EQ(GameManager::Instance->i_coin, coins + ending.i_score * ending.iMultipleValue)
        << "the ad reward, not the plain one";
    EXPECT_FALSE(ButtonOf(game, "btn_getCoin").interactable) << "a second reward for the run";
    EXPECT_EQ(game.services().recordingAds.CountCalls("ShowInterstitial"), 0u);
}

void ExpectThePremiumOffer(GameHarness& game, int32_t coins, size_t balls) {
    EXPECT_EQ(GameManager::Instance->i_coin, coins) << "the offer was paid for with coins as well";
    EXPECT_FALSE(BallSelectPopupManaber::Instance->isOpened) << "the payout was dropped";
    EXPECT_GT(BallShootingManager::Instance->list_i_ballIndex.size(), balls) << "the offer was not granted";
    EXPECT_EQ(InGameManager::Instance->i_special, 0);
    game.RunSeconds(0.3);
    EXPECT_FALSE(Visible(game, "rt_popupAsk"));
    EXPECT_TRUE(game.RunUntil(TouchPanelOn, 3.0)) << "aiming did not come back";
}

void ExpectTheRevive(GameHarness& game, int32_t, size_t) {
    const InGameUIManager& hud = *InGameUIManager::Instance;
    EXPECT_FALSE(hud.isGameOver) << "the revive was dropped";
    EXPECT_FALSE(hud.runEnded()) << "the decline ended the run";
    EXPECT_TRUE(game.RunUntil(TouchPanelOn, 3.0)) << "aiming did not come back";
}

// Test listings name a case by its name, not by its bytes.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class RewardOnItsWay : public ::testing::TestWithParam<Screen> {};

TEST_P(RewardOnItsWay, HoldsTheChoicesAndIsPaidOnce) {
    const Screen& s = GetParam();
    GameHarness game;
    game.Boot();
    s.reach(game);
    if (::testing::Test::HasFatalFailure()) return;

    GameManager& gm = *GameManager::Instance;
    BallShootingManager& volley = *BallShootingManager::Instance;
    const int32_t coins = gm.i_coin;
    const size_t balls = volley.list_i_ballIndex.size();
    const size_t events = AdsTotalManager::Instance->sentEvents.size();
    RecordingAdService& ads = game.services().recordingAds;
    ads.rewardedReady = true;
    s.ask(game);
    ads.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward);
    ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    game.RunFrames(1);
    for (const char* name : s.held) {
        EXPECT_FALSE(ButtonOf(game, name).interactable) << name << " takes presses while the payout waits";
        EXPECT_LT(ButtonOf(game, name).DrawnAlpha(), 1.0f) << name << " is not drawn dimmed";
    }
    // A second ad is ready: asking for it would be a second payment.
    ads.rewardedReady = true;
    for (const char* name : s.presses)
        game.Tap(name);
    ASSERT_TRUE(AdsTotalManager::PayoutPending()) << "the presses took longer than the half second";
    EXPECT_EQ(gm.i_coin, coins) << "a press inside the half second paid or was paid";
    EXPECT_EQ(volley.list_i_ballIndex.size(), balls) << "a press inside the half second granted an offer";
    EXPECT_EQ(ads.CountCalls("ShowRewardedAd"), 1u) << "a second ad for one reward";

    game.RunSeconds(0.6);
    EXPECT_EQ(EventsSince(events), (std::vector<std::string>{s.tryEvent, s.successEvent}));
    s.expectPaid(game, coins, balls);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RewardOnItsWay,
    ::testing::Values(Screen{"TheEnding",
                             ToTheEnding,
                             AskAtTheEnding,
                             {"btn_getCoin", "btn_getCoinAd"},
                             {"btn_getCoin", "btn_getCoinAd"},
                             AdsTotalManager::kEventTryEndingCoinGet,
                             AdsTotalManager::kEventSuccessEndingCoinGet,
                             ExpectTheAdsEndingCoins},
                      Screen{"AFreeOffer",
                             [](GameHarness& game) { ToTheSelection(game, 0); },
                             AskForThePremiumOffer,
                             {"btn_ballSelect0", "btn_ballSelect1", "btn_ballSelect2Ad"},
                             {"btn_ballSelect0", "btn_ballSelect1"},
                             AdsTotalManager::kEventTryGetBall,
                             AdsTotalManager::kEventSuccessGetBall,
                             ExpectThePremiumOffer},
                      // The prompt asked for again and paid with coins: the offer would be paid twice.
                      Screen{"TheCoinPayment",
                             [](GameHarness& game) { ToTheSelection(game, 200); },
                             AskForThePremiumOffer,
                             {"btn_ballSelect2Ad"},
                             {"btn_ballSelect2Ad", "btn_askCoin", "btn_askAds"},
                             AdsTotalManager::kEventTryGetBall,
                             AdsTotalManager::kEventSuccessGetBall,
                             ExpectThePremiumOffer},
                      // A decline in the half second before an earned revive would drop it.
                      Screen{"TheGameOver",
                             ToTheGameOver,
                             AskForTheRevive,
                             {"btn_gameOverOnemoreAd", "btn_noThanks"},
                             {"btn_noThanks", "btn_gameOverOnemoreAd"},
                             AdsTotalManager::kEventTryOneMore,
                             AdsTotalManager::kEventSuccessOneMore,
                             ExpectTheRevive}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RewardOnItsWay, APayoutStartingWithThePromptOpenHoldsBothPayments) {
    // No press opens the prompt while a payout waits (the premium offer is held), but the service
    // reports a reward when it likes: one that comes with the prompt open holds its payments too.
    GameHarness game;
    game.Boot();
    ToTheSelection(game, 200);
    game.Click("btn_ballSelect2Ad");
    game.RunSeconds(0.6);
    AdsTotalManager& ads = *AdsTotalManager::Instance;
    ads.iRewardType = kRewardGetBall;
    ads.StartCoroutine(ads.RewardAdsResultCallBackCor(true));
    game.RunFrames(1);
    EXPECT_FALSE(ButtonOf(game, "btn_askCoin").interactable);
    EXPECT_FALSE(ButtonOf(game, "btn_askAds").interactable);
    game.Tap("btn_askCoin");
    EXPECT_EQ(GameManager::Instance->i_coin, 200);
    game.RunSeconds(0.6);
    EXPECT_EQ(GameManager::Instance->i_coin, 200) << "paid with coins and the ad";
    EXPECT_FALSE(BallSelectPopupManaber::Instance->isOpened) << "the payout did not apply the offer";
}

TEST(RewardOnItsWay, AnAdClosedUnearnedHoldsNothing) {
    GameHarness game;
    game.Boot();
    ToTheEnding(game);
    const int32_t coins = GameManager::Instance->i_coin;
    RecordingAdService& ads = game.services().recordingAds;
    ads.rewardedReady = true;
    game.Click("btn_getCoinAd");
    ads.Raise(AdFormat::Rewarded, AdEventKind::Hidden);
    game.RunFrames(1);
    ASSERT_TRUE(ButtonOf(game, "btn_getCoin").interactable);
    game.Click("btn_getCoin");
    EXPECT_EQ(GameManager::Instance->i_coin, coins + InGameUIManager::Instance->endingUIManager->i_score);
}

class PlayBeforeTheInterstitial : public ::testing::TestWithParam<bool> {};

TEST_P(PlayBeforeTheInterstitial, StartsNoRun) {
    const bool ready = GetParam();
    GameHarness game;
    game.Boot();
    ToTheEnding(game);
    RecordingAdService& ads = game.services().recordingAds;
    ads.interstitialReady = ready;
    game.Click("btn_getCoin");
    InGameUIManager& hud = *InGameUIManager::Instance;
    // A tap on PLAY every frame until the interstitial is asked for (shown, or a load started).
    const EndingUIManager& ending = *hud.endingUIManager;
    bool sawHeld = false;
    for (int frame = 0; ending.IsInvoking(BB_METHOD_OF(EndingUIManager, InterstitialCall)); ++frame) {
        ASSERT_LT(frame, 60) << "no interstitial was asked for";
        sawHeld =
            sawHeld || (Visible(game, "btn_playFirst") && !ButtonOf(game, "btn_playFirst").interactable);
        game.Tap("btn_playFirst");
        ASSERT_TRUE(hud.isGameOver) << "a run started before the interstitial, frame " << frame;
    }
    EXPECT_EQ(ads.CountCalls("ShowInterstitial"), ready ? 1u : 0u);
    EXPECT_TRUE(sawHeld) << "PLAY was never shown held";
    // Then PLAY works as ever.
    game.RunFrames(1);
    ASSERT_TRUE(ButtonOf(game, "btn_playFirst").interactable);
    game.Click("btn_playFirst");
    EXPECT_FALSE(hud.isGameOver);
    EXPECT_TRUE(game.RunUntil(TouchPanelOn, 5.0));
}

INSTANTIATE_TEST_SUITE_P(Interstitial, PlayBeforeTheInterstitial, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "Ready" : "NotReady"); });

} // namespace
} // namespace bb::test

// The prompt that asks how to pay for the premium reward offer: coins, a rewarded ad, or closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "shooting/BallShootingManager.h"
#include "support/TempDir.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallSelectProbe.h"
#include "ui/InGameUIManager.h"
#include "ui/PopupAskGetBall.h"

namespace bb::test {
namespace {

// Looked up at each call rather than held, because each harness in these tests builds its own
// scene.
PopupAskGetBall& Ask() {
    return *Popup().popupAsk;
}

// Looks only at whether the object is active, so a prompt that is still closing counts as shown.
// That is why the tests run some time before they expect false.
bool AskShown(GameHarness& game) {
    return game.engine().Find("rt_popupAsk")->activeInHierarchy();
}

/// A run with the selection open on a premium offer of 2 all-direction lasers, and the prompt up.
void OpenAsk(GameHarness& game, int32_t coins) {
    // Leaves the game with one reward outstanding (`i_special` is 1) and the prompt open. The
    // coins are set before the prompt opens, so the coin button's state can follow the balance.
    StartRun(game);
    GameManager::Instance->i_coin = coins;
    // A declined purchase spends nothing, so in the 99-coin case this save is what the next
    // session reads back.
    GameManager::Instance->CoinDataSave();
    EarnRewards(1);
    RequestRowAndWaitForOffers(game);
    ASSERT_TRUE(Popup().isOpened);
    // Replaces whatever offer the third button came up with, so that a granted reward is known in
    // advance: two entries of kind 4. It has to follow the opening of the selection, which sets up
    // its own offers.
    Popup().ballSelectButton2Ad->ButtonSetting(21, true);
    game.Click("btn_ballSelect2Ad");
    game.RunSeconds(0.6);
    ASSERT_TRUE(AskShown(game));
}

// Counts the entries of kind 4 in the ball list. A fresh run has none, so 0 means nothing was
// granted and 2 means the offer was applied once.
size_t AllLasers() {
    size_t n = 0;
    for (int32_t kind : BallShootingManager::Instance->list_i_ballIndex)
        n += kind == 4 ? 1u : 0u;
    return n;
}

TEST(PopupAsk, HundredCoinsBuyThePremiumOfferAndFewerLockTheCoinButton) {
    struct Case {
        int32_t coins;
        bool buys;
    };
    // The price is 100: a balance of 100 buys and leaves 0, 250 leaves 150, and 99 is one coin
    // short and stays at 99.
    for (Case c : {Case{100, true}, Case{250, true}, Case{99, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        // A directory for each case, shared by its two harnesses, so a balance passes from the
        // first session to the second but not to the next case.
        TempDir dir;
        {
            GameHarness game(1, dir.path());
            OpenAsk(game, c.coins);
            GameObject* coin = game.engine().Find("btn_askCoin");
            EXPECT_EQ(coin->GetComponent<Button>()->IsInteractable(), c.buys);
            // Counted just before the press, so the sounds made while opening the prompt are left
            // out.
            const size_t clicks = SoundsPlayed(game, "btn");
            // A locked button does not react to a tap; the handler checks the balance again anyway.
            if (c.buys)
                game.Click("btn_askCoin");
            else
                Ask().GetBtnCoin();
            EXPECT_GE(SoundsPlayed(game, "btn"), clicks + 1);
            EXPECT_EQ(GameManager::Instance->i_coin, c.buys ? c.coins - 100 : c.coins);
            EXPECT_EQ(AllLasers(), c.buys ? 2u : 0u);
            EXPECT_EQ(Popup().isOpened, !c.buys) << "paying closes the selection, declining keeps it";
            EXPECT_EQ(InGameManager::Instance->i_special, c.buys ? 0 : 1);
            game.RunSeconds(0.3);
            EXPECT_FALSE(AskShown(game)) << "the prompt closes in every case";
        }
        // The coins spent are saved at once.
        GameHarness next(1, dir.path());
        // The first harness is gone by now, so `GameManager::Instance` belongs to this session and
        // its balance can only come from the saved data.
        next.Boot();
        EXPECT_EQ(GameManager::Instance->i_coin, c.buys ? c.coins - 100 : c.coins);
    }
}

TEST(PopupAsk, ClosingThePromptReturnsToTheSelectionWithAllThreeOffers) {
    GameHarness game;
    OpenAsk(game, 0);
    // A copy, not a reference, so that a ball added by closing the prompt would show as a
    // difference.
    const std::vector<int32_t> before = BallShootingManager::Instance->list_i_ballIndex;
    game.Click("btn_askClose");
    game.RunSeconds(0.3);
    EXPECT_FALSE(AskShown(game));
    // The fade's own flag is tested, so an inactive parent cannot make this pass.
    EXPECT_FALSE(game.engine().Find("img_fade_ask")->activeSelf());
    EXPECT_TRUE(Popup().isOpened);
    EXPECT_EQ(BallShootingManager::Instance->list_i_ballIndex, before);
    for (const char* name : {"btn_ballSelect0", "btn_ballSelect1", "btn_ballSelect2Ad"})
        EXPECT_TRUE(game.engine().Find(name)->GetComponent<Button>()->IsInteractable()) << name;

    // Opened again at once, the prompt is not hidden by the close that was still running.
    game.Click("btn_ballSelect2Ad");
    // Two frames open the prompt; then the close and the next open follow with no time between
    // them. The 0.6 seconds after that outlast the close, which takes at most 0.3, so a leftover
    // close would have hidden the prompt by the check.
    game.RunFrames(2);
    game.Click("btn_askClose");
    game.Click("btn_ballSelect2Ad");
    game.RunSeconds(0.6);
    EXPECT_TRUE(AskShown(game));
    EXPECT_TRUE(game.engine().Find("btn_askCoin")->activeInHierarchy());

    // The selection still takes a free offer afterwards.
    game.Click("btn_askClose");
    game.RunSeconds(0.3);
    ASSERT_TRUE(TakeOfferIfOpen(game));
    EXPECT_EQ(InGameManager::Instance->i_special, 0);
}

TEST(PopupAsk, TheAdButtonClosesThePromptOnlyForAnAdThatShowsAndItsRewardAppliesTheOffer) {
    {
        SCOPED_TRACE("no ad ready");
        GameHarness game;
        game.services().recordingAds.rewardedReady = false;
        OpenAsk(game, 0);
        game.Click("btn_askAds");
        // The tap records the reward type even when no ad can be shown.
        EXPECT_EQ(AdsTotalManager::Instance->iRewardType, 2);
        game.RunSeconds(0.4);
        EXPECT_TRUE(AskShown(game)) << "the prompt stays under the ad-failure popup";
        EXPECT_TRUE(InGameUIManager::Instance->rt_popupAdFail->gameObject().activeInHierarchy());
        EXPECT_TRUE(Popup().isOpened);
        EXPECT_EQ(AllLasers(), 0u);
    }
    {
        SCOPED_TRACE("ad shown and paid out");
        GameHarness game;
        OpenAsk(game, 0);
        game.services().recordingAds.rewardedReady = true;
        game.Click("btn_askAds");
        EXPECT_EQ(game.services().recordingAds.CountCalls("ShowRewardedAd"), 1u);
        game.RunSeconds(0.3);
        EXPECT_FALSE(AskShown(game));
        EXPECT_TRUE(Popup().isOpened) << "nothing is granted before the reward arrives";
        EXPECT_EQ(AllLasers(), 0u);
        // The reward event is raised by hand, which keeps the two steps apart: showing the ad
        // closes the prompt, and only this event adds the balls and closes the selection.
        game.services().recordingAds.Raise(AdFormat::Rewarded, AdEventKind::ReceivedReward);
        game.RunSeconds(0.6);
        EXPECT_EQ(AllLasers(), 2u);
        EXPECT_FALSE(Popup().isOpened);
        EXPECT_EQ(InGameManager::Instance->i_special, 0);
        EXPECT_EQ(GameManager::Instance->i_coin, 0) << "an ad costs no coins";
    }
}

} // namespace
} // namespace bb::test

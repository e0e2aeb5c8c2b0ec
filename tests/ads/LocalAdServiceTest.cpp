// The local ad service on its own: load timing and fill, display failures, the rewarded countdown,
// and handlers that unsubscribe while events are delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/LocalAdService.h"

namespace bb::test {
namespace {

// Records the names of delivered events in order. The handler captures this object's address and
// the name pointer, so a Heard must stay in place while events can arrive, and names should be
// string literals.
struct Heard {
    std::vector<std::string> events;
    void Listen(LocalAdService& ads, AdFormat format, AdEventKind kind, const char* name) {
        ads.Subscribe(format, kind, [this, name](const AdEventArgs&) { events.push_back(name); });
    }
};

// With a load delay of 1 s, nothing may be heard at 0.9 s and the result must be there at 1.1 s.
// Comparing with a one-element list also shows that the second load neither adds an event nor
// restarts the delay.
TEST(LocalAdService, LoadsAfterTheDelayFillOrNoFill) {
    for (bool fill : {true, false}) {
        LocalAdService ads(LocalAdSettings{fill, 1.0f, 5.0f});
        Heard heard;
        heard.Listen(ads, AdFormat::Rewarded, AdEventKind::Loaded, "loaded");
        heard.Listen(ads, AdFormat::Rewarded, AdEventKind::LoadFailed, "failed");
        ads.LoadRewardedAd("u");
        ads.LoadRewardedAd("u"); // folded into the running load
        ads.Advance(0.9f);
        EXPECT_TRUE(heard.events.empty());
        ads.Advance(0.2f);
        EXPECT_EQ(heard.events, std::vector<std::string>{fill ? "loaded" : "failed"});
        EXPECT_EQ(ads.IsRewardedAdReady("u"), fill);
    }
}

// First a show without a load, which must fail. Then the 5 s countdown: at 4 s closing is refused
// and no reward has come, at 5.5 s the reward is paid and closing works.
TEST(LocalAdService, ARewardedAdPaysAtTheEndOfItsCountdownAndClosesOnlyThen) {
    LocalAdService ads(LocalAdSettings{true, 0.0f, 5.0f});
    Heard heard;
    for (auto [kind, name] :
         {std::pair{AdEventKind::Displayed, "displayed"}, std::pair{AdEventKind::ReceivedReward, "reward"},
          std::pair{AdEventKind::Hidden, "hidden"}, std::pair{AdEventKind::DisplayFailed, "displayFailed"}})
        heard.Listen(ads, AdFormat::Rewarded, kind, name);
    ads.ShowRewardedAd("u");
    ads.Advance(0.1f);
    EXPECT_EQ(heard.events, std::vector<std::string>{"displayFailed"}) << "nothing was ready";
    heard.events.clear();

    ads.LoadRewardedAd("u");
    ads.Advance(0.1f);
    ads.ShowRewardedAd("u");
    EXPECT_FALSE(ads.IsRewardedAdReady("u")) << "a shown ad is used up";
    ads.Advance(4.0f);
    EXPECT_EQ(heard.events, std::vector<std::string>{"displayed"});
    ads.Close();
    EXPECT_TRUE(ads.showing()) << "closed before the countdown ran out";
    ads.Advance(1.5f);
    ads.Close();
    ads.Advance(0.1f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"displayed", "reward", "hidden"}));
    EXPECT_FALSE(ads.showing());
}

TEST(LocalAdService, AHandlerThatUnsubscribesWhileDeliveredIsNotCalledAgain) {
    LocalAdService ads(LocalAdSettings{true, 0.0f, 0.0f});
    int first = 0, second = 0;
    // Declared before the first handler, which captures it by reference; the real id is filled in
    // below, before any event is delivered.
    AdSubscription secondId = 0;
    ads.Subscribe(AdFormat::Interstitial, AdEventKind::Loaded, [&](const AdEventArgs&) {
        ++first;
        ads.Unsubscribe(secondId);
    });
    secondId =
        ads.Subscribe(AdFormat::Interstitial, AdEventKind::Loaded, [&](const AdEventArgs&) { ++second; });
    ads.LoadInterstitial("u");
    ads.Advance(0.1f);
    EXPECT_EQ(first, 1);
    // Removed by the first handler during the same delivery, the second must not get even that one
    // event.
    EXPECT_EQ(second, 0);
}

} // namespace
} // namespace bb::test

/*
 * Drives the settings popup inside a booted game by clicking buttons by object name, letting game
 * time run and then looking at which objects are active. Toggles are checked in three places: the
 * manager's flag, the stored preference and the icon. The open and close tests step through the
 * animations, since a close hides the popup only when it ends and a later call must cancel that
 * ending. The rest covers the restart button and the filter on addresses handed to the browser.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "shell/Setting.h"
#include "shell/SoundManager.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

class SettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        setting = game.engine().Find("Setting")->GetComponent<Setting>();
        ASSERT_NE(setting, nullptr);
    }
    // Reads the object's own active flag by name, so Find has to return hidden objects as well.
    bool Shown(const char* name) { return game.engine().Find(name)->activeSelf(); }

    GameHarness game;
    Setting* setting = nullptr;
};

// The handlers are called directly because the popup is closed. One call each turns both settings
// off, and opening must read them afresh, since the icons were not on view when they changed.
TEST_F(SettingTest, OpeningShowsIconsOfTheSavedSettingsEvenWhenChangedWhileClosed) {
    setting->GetBtnSound(); // changed while the popup is closed
    GameManager::Instance->HapticONOFF();
    game.Click("btn_setting");
    game.RunSeconds(0.3);
    EXPECT_TRUE(Shown("rt_settingPopup"));
    EXPECT_FALSE(Shown("go_sfxOn"));
    EXPECT_TRUE(Shown("go_sfxOff"));
    EXPECT_FALSE(Shown("goHapticOn"));
    EXPECT_TRUE(Shown("goHapticOFF"));
}

TEST_F(SettingTest, TogglesFlipAndSaveAtOnceAndTwiceComesBack) {
    game.Click("btn_setting");
    game.RunSeconds(0.3);
    game.Click("btn_sound");
    EXPECT_FALSE(SoundManager::Instance->isEffectOn);
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check. The other preference checks in this test work the same way.
    EXPECT_FALSE(game.session().prefs().GetBool("EffectOn", true));
    EXPECT_TRUE(Shown("go_sfxOff"));
    game.Click("btn_sound");
    EXPECT_TRUE(game.session().prefs().GetBool("EffectOn", false));
    EXPECT_TRUE(Shown("go_sfxOn"));

    game.Click("btn_haptic");
    EXPECT_FALSE(GameManager::Instance->isHapticOn);
    EXPECT_FALSE(game.session().prefs().GetBool("isHapticOn", true));
    EXPECT_TRUE(Shown("goHapticOFF"));
}

// A close takes 0.2 s. The first begins at 0 and would end at 0.2; the second begins at 0.1 and
// ends at 0.3. The check at 0.22 falls between the two ends, and the one at 0.37 comes after both.
TEST_F(SettingTest, ClosingTwiceHidesThePopupWhenTheSecondCloseEnds) {
    setting->SettingON();
    game.RunSeconds(0.3);
    setting->SettingOFF();
    game.RunSeconds(0.1);
    setting->SettingOFF(); // drops the first close's completion
    game.RunSeconds(0.12);
    EXPECT_TRUE(Shown("rt_settingPopup")) << "the first close no longer hides it";
    game.RunSeconds(0.15);
    EXPECT_FALSE(Shown("rt_settingPopup"));
    EXPECT_FALSE(Shown("img_settingFade"));
}

TEST_F(SettingTest, ReopenedWhileItClosesItStaysOpenAndTakesPresses) {
    game.Click("btn_setting");
    game.RunSeconds(0.3);
    game.Click("btn_settingClose");
    game.RunSeconds(0.05);
    game.Click("btn_sound"); // closing: the press is let go
    // The click was ignored while the popup was closing, so the setting is still on.
    EXPECT_TRUE(SoundManager::Instance->isEffectOn);

    setting->SettingON(); // the gear's handler, inside the 0.2 s close
    game.RunSeconds(0.4); // well past the end of that close
    ASSERT_TRUE(Shown("rt_settingPopup")) << "the stale close hid the reopened popup";
    ASSERT_TRUE(Shown("img_settingFade"));
    // The fade and the scale must reach their fully open values; an old close still animating
    // would pull them away from 0.8 and 1.
    EXPECT_FLOAT_EQ(setting->img_fade->color.a, 0.8f);
    EXPECT_FLOAT_EQ(setting->rt_popup->transform().localScale().x, 1.0f);
    game.Click("btn_sound");
    EXPECT_FALSE(SoundManager::Instance->isEffectOn) << "the reopened popup takes presses";
}

TEST_F(SettingTest, RestartBuildsTheSceneAgainAndKeepsSavedProgressAndTheSoundManager) {
    SoundManager* sound = SoundManager::Instance;
    GameManager::Instance->i_coin = 42;
    // Saved before the restart, so the 42 expected afterwards stands for stored progress.
    GameManager::Instance->CoinDataSave();
    game.Click("btn_playFirst");
    game.RunSeconds(2.0);
    // Makes sure a run is really under way; otherwise the zero after the restart would prove
    // nothing.
    ASSERT_GT(InGameManager::Instance->i_count, 0);

    setting->SettingON();
    game.RunSeconds(0.3);
    game.Click("btn_home");
    // Gives the scene load some frames to finish. After it the test finds the popup by name again,
    // because the setting pointer belongs to the scene that was replaced.
    game.RunFrames(12);
    ASSERT_NE(InGameManager::Instance, nullptr);
    EXPECT_EQ(InGameManager::Instance->i_count, 0) << "the run in progress is dropped";
    EXPECT_EQ(GameManager::Instance->i_coin, 42);
    EXPECT_EQ(SoundManager::Instance, sound);
    EXPECT_FALSE(game.engine().Find("rt_settingPopup")->activeSelf());
    game.Click("btn_playFirst"); // the new scene plays
    game.RunSeconds(2.0);
    EXPECT_EQ(InGameManager::Instance->i_count, 3);
}

TEST_F(SettingTest, RateOpensTheStorePageOnlyForWebAddresses) {
    // The cast relies on the harness having installed a NullUrlOpener, which records addresses
    // instead of opening them.
    auto* opener = static_cast<NullUrlOpener*>(game.services().opener);
    setting->GetBtnRate();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], game.services().settings.storeUrl);

    game.services().settings.storeUrl = "file:///etc/passwd";
    setting->GetBtnRate();
    // The count stays at 1: the refused address is logged and never reaches the opener.
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(game.log().Contains("The store page could not be opened: file:///etc/passwd"));
}

struct AddressCase {
    const char* url;
    bool web;
};

// A scheme alone is not enough, blanks and line breaks are refused anywhere in the address, and
// the scheme is compared with its case, so HTTPS in capitals fails.
TEST(UrlOpener, OnlyPlainWebAddressesPass) {
    const AddressCase cases[] = {{"https://www.example.com/boxburst", true},
                                 {"http://example.com", true},
                                 {"https://", false},
                                 {"javascript:alert(1)", false},
                                 {"file:///tmp/x", false},
                                 {"https://example.com/a b", false},
                                 {"https://example.com/\nx", false},
                                 {"HTTPS://example.com", false}};
    for (const AddressCase& c : cases)
        EXPECT_EQ(UrlOpener::IsWebAddress(c.url), c.web) << c.url;
}

} // namespace
} // namespace bb::test

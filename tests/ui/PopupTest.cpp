/*
 * Takes three popups of one booted game through open, close, reopen and close, checking card,
 * dimmer and button state on the way. Each popup is a row of callbacks, so a single loop drives
 * them all. Time passes only through RunSeconds, and the lengths of those runs decide whether a
 * check lands inside a close or after it.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/Setting.h"
#include "support/GameHarness.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/InGameUIManager.h"
#include "ui/PopupAskGetBall.h"

namespace bb::test {
namespace {

// fade and card are callbacks, so each check reads the popup's current object instead of a pointer
// stored with the table.
struct PopupCase {
    const char* name;
    float fadeAlpha;
    std::function<void()> open;
    std::function<void()> close;
    std::function<Image*()> fade;
    std::function<GameObject*()> card;
};

// Every popup is closed and opened again inside its close: the stale close must neither hide it
// nor leave its buttons unpressable, and while it closes its buttons take no presses.
TEST(Popup, EveryPopupReopenedWhileItClosesStaysOpenAndPressable) {
    GameHarness game;
    game.Boot();
    InGameUIManager* hud = InGameUIManager::Instance;
    PopupAskGetBall* ask = BallSelectPopupManaber::Instance->popupAsk;
    Setting* setting = game.engine().Find("Setting")->GetComponent<Setting>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(ask, nullptr);
    ASSERT_NE(setting, nullptr);
    const PopupCase cases[] = {
        {"ad failure", 0.8f, [hud] { hud->AdFailPopupON(); }, [hud] { hud->GetBtnAdFailPopupClose(); },
         [hud] { return hud->img_fade_adfail; }, [hud] { return &hud->rt_popupAdFail->gameObject(); }},
        {"pay prompt", 0.7f, [ask] { ask->OpenAnim(); }, [ask] { ask->CloseAnim(); },
         [ask] { return ask->img_fade; }, [ask] { return &ask->rt_popup->gameObject(); }},
        {"settings", 0.8f, [setting] { setting->SettingON(); }, [setting] { setting->SettingOFF(); },
         [setting] { return setting->img_fade; }, [setting] { return setting->rt_popup; }},
    };
    for (const PopupCase& c : cases) {
        c.open();
        game.RunSeconds(0.4);
        c.close();
        // This short run must end before the close does, or the reopen below would meet a popup
        // that is already closed.
        game.RunSeconds(0.05);
        EXPECT_FALSE(GroupInteractable(*c.card())) << c.name << ": pressable while it closes";
        c.open();
        // The stale close is now 0.55 s old. A close is expected to be over within 0.4 s (see the
        // last step), so any late hiding would have shown by this check.
        game.RunSeconds(0.5);
        EXPECT_TRUE(c.card()->activeInHierarchy()) << c.name << ": hidden by the stale close";
        EXPECT_TRUE(c.fade()->gameObject().activeInHierarchy()) << c.name << ": its dimmer hidden";
        EXPECT_FLOAT_EQ(c.fade()->color.a, c.fadeAlpha) << c.name;
        EXPECT_FLOAT_EQ(c.card()->transform().localScale().x, 1.0f) << c.name;
        EXPECT_TRUE(GroupInteractable(*c.card())) << c.name << ": its buttons take no presses";
        // A close with no reopen must still hide everything; otherwise a popup that never hides
        // would pass the checks above.
        c.close();
        game.RunSeconds(0.4);
        EXPECT_FALSE(c.card()->activeInHierarchy()) << c.name << ": still shown after its close";
        EXPECT_FALSE(c.fade()->gameObject().activeInHierarchy()) << c.name;
    }
}

} // namespace
} // namespace bb::test

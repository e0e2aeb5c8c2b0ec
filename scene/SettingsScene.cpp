/*
 * Builds the settings popup, the gear that opens it and the leaderboard manager's object.
 * BuildSettings creates the Setting component first, because the buttons' onClick handlers capture
 * it and the popup's parts are stored in its fields. IconRow and Marks supply the rows and the
 * switch dots and leave the press handlers to the caller. Once built, control runs from a button
 * into Setting, which holds the dimmer, the card and the marks.
 */
#include "scene/SettingsScene.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/Art.h"
#include "scene/GameScene.h"
#include "scene/SceneLayout.h"
#include "scene/UiFactory.h"
#include "shell/RankManager.h"
#include "shell/Setting.h"

namespace bb {

namespace {

constexpr Vec2 kIconSize{120.0f, 120.0f};
// Rows are placed 180 apart, so a height of 150 leaves 30 between them, and an icon of 120 keeps
// 15 above and below.
constexpr Vec2 kRowButton{640.0f, 150.0f};

} // namespace

// `button` must not be null: the new button is written through it before the icon is hung beneath
// it. The button comes back without an onClick, and the icon ignores the pointer so that a press
// on it counts for the row.
GameObject* IconRow(UiFactory& ui, const char* name, GameObject* card, float y, const char* caption,
                    const Sprite& icon, Button** button) {
    *button = ui.MakeButton(name, card, {0.5f, 0.0f}, kRowButton, {0.0f, y}, caption, layout::kPanel,
                            layout::kWhite);
    GameObject* iconObject = ui.Element(std::string(name) + "_icon", &(*button)->gameObject(), {0.0f, 0.5f},
                                        kIconSize, {90.0f, 0.0f});
    ui.AddImage(iconObject, layout::kWhite)->sprite = &icon;
    iconObject->GetComponent<Image>()->raycastTarget = false;
    return iconObject;
}

// Both dots lie on the same spot, so one of them should be active at a time. As built the on mark
// shows and the off mark is hidden; the owner of the switch must bring them in line with its
// actual state.
void Marks(UiFactory& ui, Button& button, const char* onName, const char* offName, GameObject** on,
           GameObject** off) {
    *on = ui.Element(onName, &button.gameObject(), {1.0f, 0.5f}, {56.0f, 56.0f}, {-70.0f, 0.0f});
    // A corner radius of 28 on a square of 56 makes the dot round.
    Image* onImage = ui.AddImage(*on, layout::kAccent, 28.0f);
    onImage->raycastTarget = false;
    *off = ui.Element(offName, &button.gameObject(), {1.0f, 0.5f}, {56.0f, 56.0f}, {-70.0f, 0.0f}, false);
    Image* offImage = ui.AddImage(*off, Color::Hex(0x5a6080), 28.0f);
    offImage->raycastTarget = false;
}

void BuildSettings(Engine& e, GameObject& canvas, GameObject& homeUi) {
    UiFactory ui{e};
    // The component lives on an object of its own, so hiding the popup does not switch it off.
    GameObject* owner = e.CreateObject("Setting");
    auto* setting = owner->AddComponent<Setting>();
    setting->homeSceneName = kGameSceneName;

    // The gear on the home screen.
    Button* gear =
        ui.MakeButton("btn_setting", &homeUi, {1.0f, 0.0f}, {layout::kMinButton, layout::kMinButton},
                      {-100.0f, layout::kHudRowY + 20.0f}, "", layout::kPanel, layout::kWhite);
    GameObject* gearIcon = ui.Element("btn_setting_icon", &gear->gameObject(), {0.5f, 0.5f}, {96.0f, 96.0f});
    Image* gearImage = ui.AddImage(gearIcon, layout::kWhite);
    gearImage->sprite = &art::IconSettings();
    gearImage->raycastTarget = false;
    gear->onClick = [setting] { setting->SettingON(); };

    // The dimmer catches every press behind the popup.
    GameObject* fade = ui.Stretched("img_settingFade", &canvas, false);
    setting->img_fade = ui.AddImage(fade, Color::Black().WithAlpha(0.0f));

    GameObject* card = ui.Element("rt_settingPopup", &canvas, {0.5f, 0.5f}, {820.0f, 1000.0f}, {}, false);
    Image* cardImage = ui.AddImage(card, layout::kBackground, 48.0f);
    cardImage->sprite = nullptr;
    setting->rt_popup = card;
    // Through this group the popup's buttons stop taking presses while it closes.
    card->AddComponent<CanvasGroup>();
    GameObject* title = ui.Element("txt_settingTitle", card, {0.5f, 0.0f}, {700.0f, 120.0f}, {0.0f, 110.0f});
    ui.AddLabel(title, "SETTINGS", 72.0f, layout::kWhite);

    Button* sound = nullptr;
    Button* haptic = nullptr;
    Button* home = nullptr;
    Button* rate = nullptr;
    IconRow(ui, "btn_sound", card, 290.0f, "SOUND", art::IconSound(), &sound);
    IconRow(ui, "btn_haptic", card, 470.0f, "HAPTICS", art::IconHaptic(), &haptic);
    IconRow(ui, "btn_home", card, 650.0f, "RESTART", art::IconHome(), &home);
    IconRow(ui, "btn_rate", card, 830.0f, "RATE", art::IconPlay(), &rate);
    // The marks are written straight into Setting's fields. The rows must be built first, as
    // `sound` and `haptic` are null until IconRow fills them.
    Marks(ui, *sound, "go_sfxOn", "go_sfxOff", &setting->go_sfxOn, &setting->go_sfxOff);
    Marks(ui, *haptic, "goHapticOn", "goHapticOFF", &setting->goHapticOn, &setting->goHapticOFF);
    Button* close =
        ui.MakeButton("btn_settingClose", card, {1.0f, 0.0f}, {layout::kMinButton, layout::kMinButton},
                      {-80.0f, 80.0f}, "X", layout::kPink, layout::kWhite);

    sound->onClick = [setting] { setting->GetBtnSound(); };
    haptic->onClick = [setting] { setting->HapticONOFF(); };
    home->onClick = [setting] { setting->GetBtnHome(); };
    rate->onClick = [setting] { setting->GetBtnRate(); };
    close->onClick = [setting] { setting->SettingOFF(); };
}

void BuildRank(Engine& e) {
    e.CreateObject("RankManager")->AddComponent<RankManager>();
}

} // namespace bb

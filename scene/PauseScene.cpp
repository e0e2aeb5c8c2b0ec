/*
 * Builds the pause button on the play screen and, on a separate canvas, the pause card and the
 * restart question, all tied to one PauseManager. The manager is created first, because the
 * builders store what they make in its fields and each click handler captures its pointer. Both
 * cards and their dimmers start hidden, and nothing here opens them: a press only calls a method
 * of the manager.
 */
#include "scene/PauseScene.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/Art.h"
#include "scene/GameScene.h"
#include "scene/SceneLayout.h"
#include "scene/SettingsScene.h"
#include "scene/UiFactory.h"
#include "shell/PauseManager.h"

namespace bb {

namespace {

// In canvas units. RESUME is centred 290 below the card's top and the three rows are given 470,
// 650 and 830, a step of 180, so a new row needs a taller card or a smaller step.
constexpr Vec2 kPauseCard{820.0f, 1000.0f};
constexpr Vec2 kResumeButton{640.0f, 150.0f};
constexpr Vec2 kAskCard{760.0f, 560.0f};
// Centred at -170 and 170, two buttons of this width span -320 to -20 and 20 to 320. That leaves
// 40 between them and 60 to each edge of the 760 wide card.
constexpr Vec2 kAskButton{300.0f, layout::kMinButton};
constexpr Vec2 kPauseBar{20.0f, 54.0f};

/// Two upright bars on the pause button.
void PauseIcon(UiFactory& ui, Button& button) {
    // With centres at -17 and 17 and a width of 20, the bars leave a gap of 14 between them.
    for (int side = 0; side < 2; ++side) {
        GameObject* bar =
            ui.Element(side == 0 ? "btn_pause_barLeft" : "btn_pause_barRight", &button.gameObject(),
                       {0.5f, 0.5f}, kPauseBar, {side == 0 ? -17.0f : 17.0f, 0.0f});
        // The bars lie over the button, so they must not be press targets, or they would take the
        // press meant for it.
        ui.AddImage(bar, layout::kWhite, 6.0f)->raycastTarget = false;
    }
}

/// A card that is hidden until opened, whose buttons stop taking presses while it closes.
GameObject* Card(UiFactory& ui, GameObject& canvas, const char* name, Vec2 size) {
    GameObject* card = ui.Element(name, &canvas, {0.5f, 0.5f}, size, {}, false);
    ui.AddImage(card, layout::kBackground, 48.0f);
    card->AddComponent<CanvasGroup>();
    return card;
}

void BuildRestartAsk(UiFactory& ui, GameObject& canvas, PauseManager& pause) {
    // Its own dimmer, over the pause screen, catches every press outside the question.
    GameObject* fade = ui.Stretched("img_restartFade", &canvas, false);
    pause.img_restartFade = ui.AddImage(fade, Color::Black().WithAlpha(0.0f));
    GameObject* card = Card(ui, canvas, "rt_restartAsk", kAskCard);
    pause.rt_restartAsk = card;
    ui.AddLabel(ui.Element("txt_restartTitle", card, {0.5f, 0.0f}, {700.0f, 120.0f}, {0.0f, 110.0f}),
                "RESTART?", 72.0f, layout::kWhite);
    ui.AddLabel(ui.Element("txt_restartLost", card, {0.5f, 0.0f}, {700.0f, 80.0f}, {0.0f, 230.0f}),
                "THIS RUN WILL BE LOST", 40.0f, layout::kWhite);
    Button* yes = ui.MakeButton("btn_restartYes", card, {0.5f, 1.0f}, kAskButton, {-170.0f, -120.0f},
                                "RESTART", layout::kPink, layout::kWhite);
    Button* no = ui.MakeButton("btn_restartNo", card, {0.5f, 1.0f}, kAskButton, {170.0f, -120.0f}, "BACK",
                               layout::kAccent, layout::kWhite);
    // The handlers run long after this function returns, so they copy a pointer. Capturing the
    // reference by value would copy the manager itself into the handler.
    PauseManager* p = &pause;
    yes->onClick = [p] { p->GetBtnRestartYes(); };
    no->onClick = [p] { p->GetBtnRestartNo(); };
}

} // namespace

void BuildPause(Engine& e, GameObject& playUi) {
    UiFactory ui{e};
    auto* pause = e.CreateObject("PauseManager")->AddComponent<PauseManager>();
    // The home screen belongs to the same scene as the play field, so going home means loading
    // "Game" again.
    pause->homeSceneName = kGameSceneName;

    // As a child of playUi the button comes and goes with the play screen, while the pause screen
    // itself does not depend on that object being shown.
    Button* pauseButton = ui.MakeButton("btn_pause", &playUi, {1.0f, 0.0f},
                                        {layout::kPauseButtonSize, layout::kPauseButtonSize},
                                        {-100.0f, layout::kHudRowY}, "", layout::kPanel, layout::kWhite);
    PauseIcon(ui, *pauseButton);
    pauseButton->onClick = [pause] { pause->GetBtnPause(); };

    GameObject& canvas = *e.CreateObject("PauseCanvas");
    canvas.AddComponent<Canvas>()->sortOrder = layout::kPauseCanvasSortOrder;
    canvas.AddComponent<RectTransform>()->Stretch();

    // The dimmer catches every press behind the pause screen, the closing one's too.
    GameObject* fade = ui.Stretched("img_pauseFade", &canvas, false);
    pause->img_fade = ui.AddImage(fade, Color::Black().WithAlpha(0.0f));
    GameObject* card = Card(ui, canvas, "rt_pausePopup", kPauseCard);
    pause->rt_pausePopup = card;
    ui.AddLabel(ui.Element("txt_pauseTitle", card, {0.5f, 0.0f}, {700.0f, 120.0f}, {0.0f, 110.0f}), "PAUSED",
                72.0f, layout::kWhite);

    Button* resume = ui.MakeButton("btn_resume", card, {0.5f, 0.0f}, kResumeButton, {0.0f, 290.0f}, "RESUME",
                                   layout::kAccent, layout::kWhite);
    Button* sound = nullptr;
    Button* haptic = nullptr;
    Button* restart = nullptr;
    IconRow(ui, "btn_pauseSound", card, 470.0f, "SOUND", art::IconSound(), &sound);
    IconRow(ui, "btn_pauseHaptic", card, 650.0f, "HAPTICS", art::IconHaptic(), &haptic);
    IconRow(ui, "btn_restart", card, 830.0f, "RESTART", art::IconHome(), &restart);
    // IconRow has to run first: sound and haptic are null until it fills them, and they are
    // dereferenced here. Marks receives the addresses of the manager's own fields for the on and
    // off marks.
    Marks(ui, *sound, "go_pauseSfxOn", "go_pauseSfxOff", &pause->go_sfxOn, &pause->go_sfxOff);
    Marks(ui, *haptic, "goPauseHapticOn", "goPauseHapticOFF", &pause->goHapticOn, &pause->goHapticOFF);

    resume->onClick = [pause] { pause->GetBtnResume(); };
    sound->onClick = [pause] { pause->GetBtnSound(); };
    haptic->onClick = [pause] { pause->HapticONOFF(); };
    restart->onClick = [pause] { pause->GetBtnRestart(); };

    // Built after the pause card on the same canvas, so that the question and its dimmer lie over
    // it.
    BuildRestartAsk(ui, canvas, *pause);
}

} // namespace bb

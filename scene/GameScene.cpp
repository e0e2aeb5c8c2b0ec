#include "scene/GameScene.h"

#include "scene/StateDump.h"

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "core/TutorialManager.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/CircleBoxObj.h"
#include "platform/AnimationPlayer.h"
#include "platform/Engine.h"
#include "platform/ObjectPool.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/AdsScene.h"
#include "scene/Art.h"
#include "scene/FieldScene.h"
#include "scene/PauseScene.h"
#include "scene/ProgressionScene.h"
#include "scene/RewardScene.h"
#include "scene/SceneLayout.h"
#include "scene/SettingsScene.h"
#include "scene/ShootingScene.h"
#include "scene/UiFactory.h"
#include "shell/ButtonInput.h"
#include "shell/FrameChecker.h"
#include "shell/KeepStatusLabel.h"
#include "shell/Loader.h"
#include "shell/ObjectPoolManager.h"
#include "shell/RunKeeper.h"
#include "shell/SoundManager.h"
#include "shell/VibrationManager.h"
#include "shooting/BallShootingManager.h"
#include "shooting/FastForward.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {

/// Canvas units: where the coin label's text starts (its icon sits left of it).
constexpr float kCoinLabelLeft = 130.0f;
/// The tutorial hint's centre, as a fraction of the canvas height.
constexpr float kTutorialY = 0.42f;
/// The home screen's line about progress that is not being kept (canvas units, fraction of height).
constexpr float kKeepStatusY = 0.45f;
constexpr float kKeepStatusWidth = 1000.0f;
constexpr float kKeepStatusHeight = 84.0f;

/// Objects the builders hand each other.
struct SceneParts {
    GameObject* canvas = nullptr;
    GameObject* touchPanel = nullptr;
    GameObject* homeUi = nullptr;
    GameObject* playUi = nullptr;
    GameObject* endingUi = nullptr;
    Button* playFirst = nullptr;
    Button* playSecond = nullptr;
    Button* returnButton = nullptr;
    Button* fastForward = nullptr;
    Text* speed = nullptr;
    Text* score = nullptr;
    Text* coins = nullptr;
    Text* ballCount = nullptr;
    GameObject* tutorial = nullptr;
    GameObject* keepStatus = nullptr;
    Text* keepStatusText = nullptr;
};

void Show(GameObject* go, float alpha) {
    go->SetActive(true);
    if (auto* g = go->GetComponent<CanvasGroup>()) {
        g->alpha = alpha;
        g->interactable = true;
    }
}

/// Fades a screen group in (after showing it) or out (hiding it at the end). A screen takes presses
/// only once it is fully shown: not while it is being left, nor while it is still coming in from
/// nothing. Hidden, it is pressable again, ready for its next showing.
void FadeGroup(GameObject* go, float to, float seconds, float delay = 0.0f) {
    auto* group = go->GetComponent<CanvasGroup>();
    if (!group) return;
    Engine& e = go->engine();
    group->interactable = false;
    if (to > 0.0f) go->SetActive(true);
    auto tween = e.tweens().Fade(*group, &group->alpha, to, seconds).SetDelay(delay);
    if (to <= 0.0f) {
        tween.OnComplete([go, group] {
            go->SetActive(false);
            group->interactable = true;
        });
    } else {
        tween.OnComplete([group] { group->interactable = true; });
    }
}

void BuildInterface(Engine& e, SceneParts& p) {
    UiFactory ui{e};
    p.canvas = e.CreateObject("Canvas", nullptr, false);
    p.canvas->AddComponent<Canvas>();
    p.canvas->AddComponent<RectTransform>()->Stretch();

    // The aiming panel covers the play field; it is off until a row is in place.
    p.touchPanel = ui.Element("TouchPanel", p.canvas, {0.5f, 0.5f}, {1080.0f, 1500.0f}, {0.0f, 60.0f}, false);
    ui.AddImage(p.touchPanel, Color::Clear());

    // In play: score, coins, ball count and the return button.
    p.playUi = ui.Stretched("PlayUI", p.canvas, false);
    p.playUi->AddComponent<CanvasGroup>()->alpha = 0.0f;
    GameObject* score =
        ui.Element("tmp_scoreValue", p.playUi, {0.5f, 0.0f}, {400.0f, 100.0f}, {0.0f, layout::kHudRowY});
    p.score = ui.AddLabel(score, "0", 88.0f, layout::kWhite);
    // The coins sit at the left edge, the score in the middle and the gear (home screen) at the
    // right, so a long score never runs into the coins.
    GameObject* coins = ui.Element("tmp_coinValue", p.playUi, {0.0f, 0.0f}, {300.0f, 80.0f},
                                   {kCoinLabelLeft + 150.0f, layout::kHudRowY});
    p.coins = ui.AddLabel(coins, "1", 56.0f, layout::kGold);
    GameObject* balls = ui.Element("tmp_ballCount", p.playUi, {0.5f, 1.0f}, {300.0f, 70.0f}, {0.0f, -150.0f});
    p.ballCount = ui.AddLabel(balls, "x1", 52.0f, layout::kWhite);
    // Below the aiming panel (which ends at 1770), so that it never takes a press meant to aim.
    p.returnButton = ui.MakeButton("btn_return", p.playUi, {0.0f, 1.0f}, {220.0f, 100.0f}, {150.0f, -80.0f},
                                   "RETURN", layout::kPanel, layout::kWhite);
    p.returnButton->interactable = false;
    // Across from RETURN, below the aiming panel too (it is shown only while a volley is out).
    p.fastForward = ui.MakeButton("btn_fastForward", p.playUi, {1.0f, 1.0f}, {220.0f, 100.0f},
                                  {-150.0f, -80.0f}, "", layout::kPanel, layout::kWhite, false);
    GameObject* ffIcon = ui.Element("btn_fastForward_icon", &p.fastForward->gameObject(), {0.5f, 0.5f},
                                    {56.0f, 56.0f}, {-45.0f, 0.0f});
    Image* ffImage = ui.AddImage(ffIcon, layout::kWhite);
    ffImage->sprite = &art::IconFastForward();
    ffImage->raycastTarget = false;
    GameObject* ffLabel =
        ui.Element("tmp_speed", &p.fastForward->gameObject(), {0.5f, 0.5f}, {100.0f, 80.0f}, {35.0f, 0.0f});
    p.speed = ui.AddLabel(ffLabel, "1x", 44.0f, layout::kWhite);

    // Home screen.
    // Hidden until the loader has started every manager: a PLAY pressed before the run state is up
    // would start nothing.
    p.homeUi = ui.Stretched("HomeUI", p.canvas);
    auto* homeGroup = p.homeUi->AddComponent<CanvasGroup>();
    homeGroup->alpha = 0.0f;
    homeGroup->interactable = false;
    GameObject* title = ui.Element("txt_title", p.homeUi, {0.5f, 0.3f}, {900.0f, 200.0f});
    ui.AddLabel(title, "BOXBURST", 150.0f, layout::kWhite);
    p.playFirst = ui.MakeButton("btn_playFirst", p.homeUi, {0.5f, 0.62f},
                                {layout::kPlayButtonWidth, layout::kPlayButtonHeight}, {}, "PLAY",
                                layout::kAccent, layout::kWhite);
    // Between the title and PLAY: one line while the player's progress is not being kept.
    p.keepStatus = ui.Element("go_keepStatus", p.homeUi, {0.5f, kKeepStatusY},
                              {kKeepStatusWidth, kKeepStatusHeight}, {}, false);
    ui.AddImage(p.keepStatus, layout::kPanel, kKeepStatusHeight * 0.5f);
    p.keepStatusText = ui.AddLabel(ui.Element("tmp_keepStatus", p.keepStatus, {0.5f, 0.5f},
                                              {kKeepStatusWidth - 40.0f, kKeepStatusHeight}),
                                   "", 32.0f, layout::kPink);

    // Ending screen.
    p.endingUi = ui.Stretched("EndingUI", p.canvas, false);
    p.endingUi->AddComponent<CanvasGroup>()->alpha = 0.0f;
    // As wide as the reward buttons above it: "PLAY AGAIN" needs the room.
    p.playSecond = ui.MakeButton("btn_playSecond", p.endingUi, {0.5f, 0.7f},
                                 {layout::kWideButtonWidth, layout::kPlayButtonHeight}, {}, "PLAY AGAIN",
                                 layout::kAccent, layout::kWhite);

    // First-shot tutorial: a hint over the field, hidden until a row request schedules it.
    p.tutorial = ui.Stretched("TutorialOverlay", p.canvas, false);
    auto* tutorialGroup = p.tutorial->AddComponent<CanvasGroup>();
    tutorialGroup->alpha = 0.0f;
    tutorialGroup->blocksRaycasts = false;
    // Two short lines that fit a narrow phone, under the opening rows and above where a thumb
    // presses, so the pad and its arrow never cover them.
    GameObject* hint = ui.Element("txt_tutorial", p.tutorial, {0.5f, kTutorialY}, {900.0f, 170.0f});
    ui.AddLabel(ui.Element("txt_tutorialAim", hint, {0.5f, 0.25f}, {900.0f, 80.0f}), "DRAG DOWN TO AIM",
                52.0f, layout::kWhite);
    ui.AddLabel(ui.Element("txt_tutorialShoot", hint, {0.5f, 0.75f}, {900.0f, 80.0f}), "RELEASE TO SHOOT",
                52.0f, layout::kAccent);
    auto* tutorialAnim = p.tutorial->AddComponent<AnimationPlayer>();
    tutorialAnim->SetDefault([tutorialGroup, hint](AnimationPlayer& a) {
        a.engine().tweens().Kill(tutorialGroup);
        a.engine().tweens().Kill(&hint->transform());
        tutorialGroup->alpha = 0.0f;
        hint->transform().SetLocalScale(Vec3{1, 1, 1});
    });
    tutorialAnim->AddState("TutorialStart", [tutorialGroup, hint](AnimationPlayer& a) {
        a.engine().tweens().Fade(*tutorialGroup, &tutorialGroup->alpha, 1.0f, 0.3f);
        hint->transform().SetLocalScale(Vec3{0.9f, 0.9f, 1});
        a.engine().tweens().Scale(hint->transform(), 1.0f, 0.4f).SetEase(Ease::OutBack);
    });
    tutorialAnim->AddState("TutorailDefault", [](AnimationPlayer&) {});
    p.tutorial->AddComponent<TutorialManager>()->animator = tutorialAnim;
}

void BuildHudAnimations(AnimationPlayer& player, SceneParts p) {
    player.SetDefault([p](AnimationPlayer& a) {
        for (GameObject* screen : {p.homeUi, p.playUi, p.endingUi}) {
            if (auto* g = screen->GetComponent<CanvasGroup>()) {
                a.engine().tweens().Kill(g);
                g->interactable = true;
            }
        }
        Show(p.homeUi, 1.0f);
        p.playUi->SetActive(false);
        p.endingUi->SetActive(false);
    });
    player.AddState("FirstStartPlay", [p](AnimationPlayer&) {
        FadeGroup(p.homeUi, 0.0f, 0.3f);
        Show(p.playUi, 0.0f);
        FadeGroup(p.playUi, 1.0f, 0.3f, 0.1f);
    });
    player.AddState("EndingHomePlay", [p](AnimationPlayer&) {
        p.homeUi->SetActive(false);
        Show(p.endingUi, 1.0f);
        FadeGroup(p.endingUi, 0.0f, 0.3f);
        Show(p.playUi, 0.0f);
        FadeGroup(p.playUi, 1.0f, 0.3f, 0.1f);
    });
    player.AddState("Ending", [p](AnimationPlayer&) {
        p.homeUi->SetActive(false);
        Show(p.playUi, 1.0f);
        FadeGroup(p.playUi, 0.0f, 0.3f);
        Show(p.endingUi, 0.0f);
        FadeGroup(p.endingUi, 1.0f, 0.3f, 0.1f);
    });
    player.AddState("EndingHomeUI", [p](AnimationPlayer&) {
        Show(p.endingUi, 1.0f);
        FadeGroup(p.endingUi, 0.0f, 0.3f);
        Show(p.homeUi, 0.0f);
        FadeGroup(p.homeUi, 1.0f, 0.3f, 0.1f);
    });
}

void BuildSound(Engine& e) {
    GameObject* go = e.CreateObject("SoundManager", nullptr, false);
    auto* sound = go->AddComponent<SoundManager>();
    for (int i = 0; i < layout::kEffectChannels; ++i)
        sound->effectChannel.push_back(go->AddComponent<AudioSource>(i));
    go->SetActive(true);
}

/// Haptics, and the frame-time overlay; the overlay that survived a reload is kept, not doubled.
void BuildFeedback(Engine& e, bool showFrameTime) {
    e.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    if (e.Find("FrameChecker")) return;
    auto* overlay = e.CreateObject("FrameChecker")->AddComponent<FrameChecker>();
    overlay->fFont_Size = layout::kFrameCheckerFontDivisor;
    overlay->Red = overlay->Green = overlay->Blue = 0.75f;
    overlay->isShown = showFrameTime;
}

void BuildGame(Engine& e, const GameSceneOptions& options) {
    SceneParts p;
    BuildInterface(e, p);
    FieldParts fieldParts = BuildFieldObjects(e);

    // Keeps the run in progress from its first turn; awake from the start, so that a launch can
    // bring the kept run back as soon as the managers below are up.
    auto* keeper = e.CreateObject("RunKeeper")->AddComponent<RunKeeper>();
    keeper->checkHash = [&e] { return RunCheckHash(e); };

    // Managers start one per frame, in this order: saved progress and the volley list before the
    // run state, whose activation builds the run from them.
    GameObject* loader = e.CreateObject("Loader", nullptr, false);
    loader->AddComponent<Loader>()->onLoaded = [home = p.homeUi] { Show(home, 1.0f); };

    GameObject* gmObject = e.CreateObject("GameManager", loader, false);
    gmObject->AddComponent<GameManager>()->isInitAllData = options.initAllData;

    GameObject* poolsObject = e.CreateObject("ObjectPoolManager", loader, false);
    auto* pools = poolsObject->AddComponent<ObjectPoolManager>();

    GameObject* shootingObject = e.CreateObject("BallShootingManager", loader, false);
    shootingObject->AddComponent<BallShootingManager>()->tmp_ballCount = p.ballCount;
    BuildShooting(e, *p.touchPanel, *pools, *shootingObject->GetComponent<BallShootingManager>());
    auto* fastForward = shootingObject->AddComponent<FastForward>();
    fastForward->btn_fastForward = p.fastForward;
    fastForward->tmp_speed = p.speed;
    p.fastForward->onClick = [fastForward] { fastForward->GetBtnFastForward(); };

    GameObject* fieldObject = e.CreateObject("BoxSpawnManager", loader, false);
    WireField(fieldParts, *pools, *fieldObject->AddComponent<BoxSpawnManager>());

    GameObject* hudObject = e.CreateObject("InGameUIManager", loader, false);
    auto* hud = hudObject->AddComponent<InGameUIManager>();
    hud->tmp_coinValue = p.coins;
    hud->tmp_scoreValue = p.score;
    hud->btn_return = p.returnButton;
    hud->animator = hudObject->AddComponent<AnimationPlayer>();
    BuildHudAnimations(*hud->animator, p);
    // Before the progression popups, so that the game-over and ad-failure popups draw over it.
    GameObject* popupObject = e.CreateObject("BallSelectPopupManaber", loader, false);
    BuildRewardScreens(*p.canvas, *popupObject->AddComponent<BallSelectPopupManaber>());
    BuildProgression(e, *p.canvas, *p.homeUi, *p.endingUi, *hud);

    GameObject* buttonsObject = e.CreateObject("ButtonInput", loader, false);
    auto* buttons = buttonsObject->AddComponent<ButtonInput>();
    buttons->btn_playFirst = p.playFirst;
    buttons->btn_playSecond = p.playSecond;
    p.playFirst->onClick = [buttons] { buttons->GetBtnPlayFirstTime(); };
    p.playSecond->onClick = [buttons] { buttons->GetBtnPlaySecondTime(); };
    hud->endingUIManager->buttonInput = buttons;

    GameObject* runObject = e.CreateObject("InGameManager", loader, false);
    auto* run = runObject->AddComponent<InGameManager>();
    run->touchPanel = p.touchPanel;
    run->tutorialManager = p.tutorial->GetComponent<TutorialManager>();

    BuildSound(e);
    BuildFeedback(e, options.showFrameTime);
    BuildAds(e);
    BuildRank(e);
    BuildSettings(e, *p.canvas, *p.homeUi);
    BuildPause(e, *p.playUi);
    auto* keep = e.CreateObject("KeepStatusLabel")->AddComponent<KeepStatusLabel>();
    keep->go_keepStatus = p.keepStatus;
    keep->tmp_keepStatus = p.keepStatusText;
    p.canvas->SetActive(true);
    loader->SetActive(true);
}

} // namespace

void RegisterGameScene(Engine& engine, GameSceneOptions options) {
    engine.RegisterScene(kGameSceneName, [options](Engine& e) { BuildGame(e, options); });
}

} // namespace bb

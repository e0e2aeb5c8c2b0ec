/*
 * Watches a running game and keeps the first rule it finds broken as a message. Check makes sure
 * the scene's objects are looked up, then runs the rules in a fixed order, where an empty string
 * means a rule holds and any text stops the pass. The order matters because the rules share state:
 * VolleyRule leaves the count of balls out and RunRule the current screen, and the aiming and
 * screen rules read both. When the scene is loaded again, the cached pointers are dropped and
 * looked up afresh before any rule reads them.
 */
#include "autoplay/JourneyChecker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "ads/AdsTotalManager.h"
#include "core/BallKind.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "platform/AnimationPlayer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TweenManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "shooting/BallShootingManager.h"
#include "shooting/PooledBall.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {

/// A shot must leave at least this steeply upward (the aim pad refuses flatter drags).
constexpr float kMinShotRise = 0.2199f;
/// Boxes rest on their grid points; anything further off was left behind by a descent.
constexpr float kGridSlack = 0.05f;
/// The first aiming of a run comes after exactly these opening values.
constexpr int32_t kOpeningRows = 3;
// RunRule compares this for exact equality, so it is kept as the float sum; 0.41f need not round
// to the same value.
constexpr float kOpeningBalance = 0.4f + 0.01f;

/// Builds a message; only called once a rule is broken, so a kept rule costs no formatting.
template <typename... Parts> std::string Say(const Parts&... parts) {
    std::ostringstream m;
    (m << ... << parts);
    return m.str();
}

// RunRule detects a run's start by this turning from false to true, so a direct change between the
// two states does not count as a new run.
bool PlayScreen(const std::string& state) {
    return state == "FirstStartPlay" || state == "EndingHomePlay";
}

// Wording for messages only: a state that is not one of those named here reads as "play".
std::string ScreenName(const std::string& state) {
    if (state.empty()) return "home";
    if (state == "EndingHomeUI") return "home (after an ending)";
    if (state == "Ending") return "ending";
    return "play";
}

/// A press would reach the button and it would act on it.
bool Pressable(const Button* button) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) return false;
    // The walk starts at the button's own object, and one group that lets presses through anywhere
    // up the chain is enough to refuse. Alpha is not looked at, so a button that cannot be seen
    // may still count as pressable; PopupRule depends on that.
    for (const GameObject* o = &button->gameObject(); o; o = o->parent()) {
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return false;
    }
    return true;
}

/// The volley list a run opens with: one entry per saved ball, by kind.
bool SavedVolley(const GameManager& gm, const std::vector<int32_t>& list) {
    // `at` runs on across the kinds, so the list must be grouped in kind order. With two balls of
    // kind 0 and one of kind 1, {0, 0, 1} passes and {0, 1, 0} fails at index 1.
    size_t at = 0;
    for (int kind = 0; kind < kBallKindCount; ++kind) {
        for (int32_t n = 0; n < gm.OwnedBalls(kind); ++n, ++at) {
            if (at >= list.size() || list[at] != kind) return false;
        }
    }
    // Refuses a list with entries left over after the last saved ball.
    return at == list.size();
}

/// The column and line nearest to `p`, counted from the spawn line down.
void NearestCell(const BoxSpawnManager& field, Vec3 p, int& column, float& line) {
    // Some cell comes back however far away `p` is; OnGrid decides whether it is close enough. On
    // a tie the lower column stays, as the comparison is strict.
    column = 0;
    for (int c = 1; c < BoxSpawnManager::kColumns; ++c) {
        if (std::fabs(BoxSpawnManager::kColumnX[c] - p.x) <
            std::fabs(BoxSpawnManager::kColumnX[column] - p.x))
            column = c;
    }
    const float top = field.trYSpawnPos ? field.trYSpawnPos->position().y : 0.0f;
    line = std::round((top - p.y) / BoxSpawnManager::kLinePitch);
}

// Works out the exact point of the nearest cell and allows kGridSlack on each axis separately, so
// a box 0.04 off in both x and y still passes.
bool OnGrid(const BoxSpawnManager& field, Vec3 p) {
    int column = 0;
    float line = 0.0f;
    NearestCell(field, p, column, line);
    const float top = field.trYSpawnPos ? field.trYSpawnPos->position().y : 0.0f;
    return std::fabs(BoxSpawnManager::kColumnX[column] - p.x) <= kGridSlack &&
           std::fabs(top - line * BoxSpawnManager::kLinePitch - p.y) <= kGridSlack;
}

} // namespace

// Later calls change nothing, so the message keeps the frame and cause of the first failure.
void JourneyChecker::Fail(const std::string& why) {
    if (!message_.empty()) return;
    message_ = Say("journey check failed at frame ", engine_.time().frameCount, " (seed ", seed_, "): ", why);
}

// Drops what Resolve cached from a scene. The lists must be emptied because Resolve appends to
// them: otherwise the old entries, with pointers into the former scene, would stay in front of the
// new ones. The run and turn counts are left alone.
void JourneyChecker::Forget() {
    canvas_ = ObjectId{};
    runInstance_ = nullptr;
    popups_.clear();
    screens_ = {};
    screenButtons_.clear();
}

// Returns true once the cached objects belong to the current scene. The rules use the manager
// instances without null checks, so none may run after a false.
bool JourneyChecker::Resolve() {
    // The canvas is checked by id and the manager's old address is only compared, so nothing of a
    // destroyed scene is read. The id also covers a new manager that happens to get the old
    // address.
    if (engine_.registry().IsAlive(canvas_) && runInstance_ == InGameManager::Instance && runInstance_)
        return true;
    // On the very first call neither mark is set, so this is skipped and no run is counted as
    // ended.
    if (runInstance_ || engine_.registry().IsAlive(canvas_)) {
        // The scene was loaded again (the restart): a run in play ends there.
        if (inRun_) runsEnded_ += 1;
        inRun_ = false;
        awaitingOpening_ = false;
        // A count left from a volley cut off by the reload would make the first volley of the new
        // scene look like a second one.
        lastArrived_ = 0;
        // With no last screen, the next play screen is seen as newly entered and RunRule counts a
        // run.
        lastHudState_.clear();
        Forget();
    }
    GameObject* canvas = engine_.Find("Canvas");
    // Nothing is cached yet at this point, so a scene that is still incomplete is simply tried
    // again at the next check, which meanwhile passes.
    if (!canvas || !InGameManager::Instance || !InGameUIManager::Instance || !BallShootingManager::Instance ||
        !BoxSpawnManager::Instance || !GameManager::Instance || !BallSelectPopupManaber::Instance)
        return false;
    canvas_ = canvas->id();
    runInstance_ = InGameManager::Instance;

    // `notice` marks a popup that may lie over aiming without breaking AimingRule.
    auto popup = [this](const char* root, const char* fade, std::vector<const char*> buttons,
                        bool notice = false) {
        Popup p;
        p.notice = notice;
        p.root = root;
        p.fade = fade;
        p.buttons = std::move(buttons);
        popups_.push_back(std::move(p));
    };
    popup("rt_popup_gameover", "img_fade_gameover", {"btn_gameOverOnemoreAd", "btn_noThanks"});
    popup("rt_popupAdFail", "img_fade_adfail", {"btn_adFailClose"}, true);
    popup("rt_popupBallSelect", "img_fade_ballSelect",
          {"btn_ballSelect0", "btn_ballSelect1", "btn_ballSelect2Ad"});
    popup("rt_popupAsk", "img_fade_ask", {"btn_askCoin", "btn_askAds", "btn_askClose"});
    popup("rt_settingPopup", "img_settingFade",
          {"btn_sound", "btn_haptic", "btn_home", "btn_rate", "btn_settingClose"});
    // The pause screen and its restart question lie over whatever is there, aiming included.
    popup("rt_pausePopup", "img_pauseFade",
          {"btn_resume", "btn_pauseSound", "btn_pauseHaptic", "btn_restart"}, true);
    popup("rt_restartAsk", "img_restartFade", {"btn_restartYes", "btn_restartNo"}, true);
    // A button that is not found is stored as null to keep buttonObjects in step with the names in
    // `buttons`; Pressable answers false for null.
    for (Popup& p : popups_) {
        p.rootObject = engine_.Find(p.root);
        if (GameObject* fade = engine_.Find(p.fade)) p.fadeImage = fade->GetComponent<Image>();
        for (const char* name : p.buttons) {
            GameObject* go = engine_.Find(name);
            p.buttonObjects.push_back(go ? go->GetComponent<Button>() : nullptr);
        }
    }
    // The order matters: PopupRule takes the ending screen from index 2.
    screens_ = {engine_.Find("HomeUI"), engine_.Find("PlayUI"), engine_.Find("EndingUI")};
    for (const char* name : {"btn_playSecond", "btn_getCoin", "btn_getCoinAd"}) {
        GameObject* go = engine_.Find(name);
        screenButtons_.push_back(go ? go->GetComponent<Button>() : nullptr);
    }
    return true;
}

// A popup on its way out is still active while its root or its fade image is tweened to zero.
// Either tween is enough, since the two need not finish together.
bool JourneyChecker::Closing(const Popup& p) const {
    if (!p.rootObject || !p.rootObject->activeInHierarchy()) return false;
    const TweenManager& tweens = engine_.tweens();
    return tweens.IsTweeningToZero(&p.rootObject->transform()) ||
           (p.fadeImage && tweens.IsTweeningToZero(p.fadeImage));
}

// An active popup is either open or closing, so one that is animating away no longer counts as
// open.
bool JourneyChecker::Open(const Popup& p) const {
    return p.rootObject && p.rootObject->activeInHierarchy() && !Closing(p);
}

// Once a message is set no rule runs again, so the counters and remembered values stay as they
// were at the failure.
bool JourneyChecker::Check() {
    if (!message_.empty()) return false;
    std::string why = FirstBrokenRule();
    if (!why.empty()) Fail(why);
    return message_.empty();
}

std::string JourneyChecker::FirstBrokenRule() {
    // An unresolved scene counts as no broken rule.
    if (!Resolve()) return {};
    std::string why;
    // The volley rule first: it counts the balls out, which the later rules read.
    for (auto rule : {&JourneyChecker::VolleyRule, &JourneyChecker::RunRule, &JourneyChecker::AimingRule,
                      &JourneyChecker::FieldRule, &JourneyChecker::CoinRule, &JourneyChecker::ScreenRule,
                      &JourneyChecker::PopupRule, &JourneyChecker::PauseRule}) {
        why = (this->*rule)();
        if (!why.empty()) break;
    }
    // Taken after the rules, so while they run it still holds the value from before.
    wasAiming_ =
        InGameManager::Instance->touchPanel && InGameManager::Instance->touchPanel->activeInHierarchy();
    return why;
}

// Follows a run from PLAY to its end by comparing the screen with the one seen at the last check,
// then tests the opening values once, at the first aiming of the run.
std::string JourneyChecker::RunRule() {
    InGameUIManager& hud = *InGameUIManager::Instance;
    // Without an animator the last screen is kept, so no start of a run is detected.
    const std::string& state = hud.animator ? hud.animator->currentState() : lastHudState_;
    const double now = engine_.time().time;
    InGameManager& run = *InGameManager::Instance;
    const GameManager& gm = *GameManager::Instance;
    const auto savedBalls =
        static_cast<int32_t>(gm.i_normalBallCount + gm.i_bombBallCount + gm.i_lazerHorizonBallCount +
                             gm.i_lazerVerticalBallCount + gm.i_lazerAllBallCount);
    // Acts only on the change into a play screen, not on each frame spent there.
    if (PlayScreen(state) && !PlayScreen(lastHudState_)) {
        const EndingUIManager* ending = hud.endingUIManager;
        if (ending && ending->IsInvoking(BB_METHOD_OF(EndingUIManager, InterstitialCall)))
            return "a run started before the plain reward's interstitial";
        // The first row has as many hit points per box as the player owns balls at PLAY, whatever
        // came before: a fresh launch, a restart, balls bought at home.
        ownedAtPlay_ = savedBalls;
        runsStarted_ += 1;
        inRun_ = true;
        // A resumed run is already under way and has no opening to check. The flag is used up
        // here, so the run after it is checked again.
        awaitingOpening_ = !resumed_;
        resumed_ = false;
        runStartTime_ = now;
        lastTurnTime_ = now;
    }
    // inRun_ makes the end count once, although runEnded() may stay true for many checks.
    if (inRun_ && hud.runEnded()) {
        runsEnded_ += 1;
        inRun_ = false;
        awaitingOpening_ = false;
    }
    // Stored before the remaining checks can return, because AimingRule and ScreenRule read it as
    // the current screen.
    lastHudState_ = state;
    // Measured in game time from the run's start or its latest volley, which VolleyRule records. A
    // stallSeconds of zero turns the check off.
    if (inRun_ && stallSeconds > 0.0 && now - lastTurnTime_ > stallSeconds) {
        return Say("the run has gone ", stallSeconds, " s of game time without a volley or an ending");
    }

    const bool aiming = run.touchPanel && run.touchPanel->activeInHierarchy();
    // Between PLAY and the first aiming the opening rows may still be arriving, so the values are
    // not judged before then.
    if (!awaitingOpening_ || !aiming) return {};
    awaitingOpening_ = false;
    std::vector<float> lines;
    for (const Transform* box : BoxSpawnManager::Instance->list_trBox) {
        const float y = box->position().y;
        // Boxes less than 0.1 apart in height share a row: heights 3.00, 3.02 and 2.00 give two
        // rows, not three.
        if (std::none_of(lines.begin(), lines.end(), [y](float l) { return std::fabs(l - y) < 0.1f; }))
            lines.push_back(y);
    }
    // One row was requested so far (the opening rows add none): the next level is one above the
    // first row's.
    if (run.i_hpLevel - 1 != ownedAtPlay_) {
        return Say("the first row of the run has level ", run.i_hpLevel - 1, " for the ", ownedAtPlay_,
                   " balls owned at PLAY");
    }
    const BallShootingManager& volley = *BallShootingManager::Instance;
    // The balance is compared exactly, and the volley against the balls saved now rather than the
    // number noted at PLAY.
    if (static_cast<int32_t>(lines.size()) != kOpeningRows || run.i_count != kOpeningRows ||
        run.f_boxCountBalance != kOpeningBalance || !SavedVolley(gm, volley.list_i_ballIndex) ||
        run.i_special != 0) {
        return Say("the run did not open fresh: ", lines.size(), " rows, i_count ", run.i_count,
                   ", f_boxCountBalance ", run.f_boxCountBalance, ", volley of ",
                   volley.list_i_ballIndex.size(),
                   (SavedVolley(gm, volley.list_i_ballIndex) ? " (the saved one)" : " (not the saved one)"),
                   ", i_special ", run.i_special);
    }
    return {};
}

// An active touch panel is what counts as aiming; with it off there is nothing to check. inFlight_
// and lastHudState_ were set earlier in the same check by VolleyRule and RunRule.
std::string JourneyChecker::AimingRule() {
    InGameManager& run = *InGameManager::Instance;
    if (!run.touchPanel || !run.touchPanel->activeInHierarchy()) return {};
    InGameUIManager& hud = *InGameUIManager::Instance;
    const std::string& state = lastHudState_;
    if (!PlayScreen(state) || hud.runEnded() || hud.isGameOver) {
        return Say("aiming is on outside a run in play (the ", ScreenName(state), " screen",
                   (hud.isGameOver ? ", game over" : ""), (hud.runEnded() ? ", the run has ended" : ""), ")");
    }
    const BallShootingManager& volley = *BallShootingManager::Instance;
    if (volley.i_arrivedBall != 0 || inFlight_ != 0) {
        return Say("aiming is on while a volley is out (i_arrivedBall ", volley.i_arrivedBall, ")");
    }
    if (BallSelectPopupManaber::Instance->isOpened) return "aiming is on while the reward selection is open";
    // The ad-failure notice is left out: it covers whatever is on screen, and a late payout (the
    // revive of an ad closed just before) may well bring aiming back under it.
    for (const Popup& p : popups_) {
        // Popups that are closing do not count, so aiming may come back while one is still
        // animating away.
        if (Open(p) && !p.notice) return std::string("aiming is on while ") + p.root + " is open";
    }
    // The row in place: every box on its grid point (a box still popping in may be scaling).
    const BoxSpawnManager& field = *BoxSpawnManager::Instance;
    // Unlike FieldRule, this does not wait for tweens to finish: a box away from its grid point
    // while aiming is on is itself the failure.
    for (const Transform* box : field.list_trBox) {
        if (!OnGrid(field, box->position())) {
            return Say("aiming is on while the field is still moving (a box at ", box->position().x, ", ",
                       box->position().y, ")");
        }
    }
    return {};
}

// Despite its name, i_arrivedBall is treated as the number of balls not yet back: it jumps up when
// a volley fires and falls to 0 as the balls return.
std::string JourneyChecker::VolleyRule() {
    const BallShootingManager& volley = *BallShootingManager::Instance;
    // The same ball can fly twice in one volley (back in its pool and out again): count objects once.
    distinct_.clear();
    // A ball that is inactive or already returning is no longer out, though its entry stays in the
    // list.
    for (const GameObject* go : volley.list_go_ball) {
        const auto* ball = go->GetComponent<PooledBall>();
        if (go->activeInHierarchy() && ball && !ball->isReturning()) distinct_.push_back(go);
    }
    // Sorting brings repeated pointers together so that unique can drop them: a list of A, B, A
    // leaves two balls out.
    std::sort(distinct_.begin(), distinct_.end());
    distinct_.erase(std::unique(distinct_.begin(), distinct_.end()), distinct_.end());
    inFlight_ = static_cast<int32_t>(distinct_.size());

    const int32_t arrived = volley.i_arrivedBall;
    // The previous value is read before it is overwritten, so each rise is seen at one check only.
    const int32_t last = lastArrived_;
    lastArrived_ = arrived;
    if (arrived < 0) {
        return Say("i_arrivedBall is ", arrived, ": balls were counted back more than once");
    }
    // A rise means a new volley, which is allowed only from 0: going from 0 to 5 is a turn, from 2
    // to 5 an overlap.
    if (arrived > last) {
        if (last > 0) {
            return Say("a second volley fired while ", last, " balls of the last one were still out");
        }
        turns_ += 1;
        lastTurnTime_ = engine_.time().time;
        // Written as a negated comparison so that a NaN direction fails too.
        if (!(volley.moveDir.y >= kMinShotRise)) {
            return Say("a volley left at (", volley.moveDir.x, ", ", volley.moveDir.y,
                       "), flatter or lower than the aim pad allows");
        }
    }
    // Holds the game's own count against the objects counted above.
    if (volley.BallsInFlight() != inFlight_) {
        return Say("ballsInFlight says ", volley.BallsInFlight(), " for ", inFlight_, " balls out");
    }
    if (arrived == 0 && inFlight_ == 0) {
        // Fast forward belongs to the volley: the next row, a popup or the next run never runs fast.
        const float scale = engine_.time().timeScale;
        if (scale != 1.0f) return Say("the game runs at ", scale, "x with no volley out");
        return {};
    }
    const bool firing = volley.spr_shootingBall && volley.spr_shootingBall->gameObject().activeInHierarchy();
    // The list keeps one entry per shot, repeats included, so its size is the number fired, not
    // the number of different balls.
    const auto fired = static_cast<int32_t>(volley.list_go_ball.size());
    // Once the ball at the launcher is hidden, nothing is left to fire, whatever the list sizes
    // say.
    const int32_t unfired = firing ? static_cast<int32_t>(volley.list_i_ballIndex.size()) - fired : 0;
    // Take a volley of 5 with A, B and A again fired, A having come back once: 2 are unfired and 2
    // are in flight, so i_arrivedBall must be 4.
    if (arrived != unfired + inFlight_) {
        return Say("the volley is miscounted: i_arrivedBall ", arrived, " for ", unfired,
                   " balls still to fire and ", inFlight_, " in flight");
    }
    return {};
}

// Checks that each box at rest lies on the grid and has its cell to itself.
std::string JourneyChecker::FieldRule() {
    const BoxSpawnManager& field = *BoxSpawnManager::Instance;
    if (!field.trYSpawnPos) return {};
    for (const Transform* box : field.list_trBox) {
        // One moving box puts off the check of the whole field, since a row in motion may be
        // between lines or partly overlap another.
        if (engine_.tweens().IsTweening(box)) return {}; // checked once the field rests
    }
    cells_.clear();
    for (const Transform* box : field.list_trBox) {
        const Vec3 p = box->position();
        int column = 0;
        float line = 0.0f;
        NearestCell(field, p, column, line);
        // Tested before the cell is used, because rounding to the nearest cell would hide how far
        // off the box is.
        if (!OnGrid(field, p)) {
            return Say("a box rests off the grid at (", p.x, ", ", p.y, ")");
        }
        const int cell = static_cast<int>(line) * BoxSpawnManager::kColumns + column;
        if (std::find(cells_.begin(), cells_.end(), cell) != cells_.end()) {
            return Say("two boxes in one cell at (", p.x, ", ", p.y, ")");
        }
        cells_.push_back(cell);
    }
    return {};
}

// The balance in memory must match the store at each check, so code that changes coins has to save
// them before the check runs.
std::string JourneyChecker::CoinRule() {
    const GameManager& gm = *GameManager::Instance;
    if (gm.i_coin < 0) {
        return Say("the coin balance is ", gm.i_coin);
    }
    // With nothing saved the balance is taken as 1, so an unsaved balance of 1 passes and any
    // other fails.
    const int32_t saved = engine_.prefs().GetInt("i_coin", 1);
    if (saved != gm.i_coin) {
        return Say("the coin balance is ", gm.i_coin, " but ", saved, " is saved");
    }
    return {};
}

// The play screen must not outlast its run, and the other screens must not show while boxes or
// balls are left. An empty state counts as home.
std::string JourneyChecker::ScreenRule() {
    InGameUIManager& hud = *InGameUIManager::Instance;
    const std::string& state = lastHudState_;
    if (PlayScreen(state)) {
        if (hud.runEnded()) return "the play screen shows after the run ended";
        return {};
    }
    const size_t boxes = BoxSpawnManager::Instance->list_trBox.size();
    if (boxes > 0 || inFlight_ > 0) {
        return Say("the ", ScreenName(state), " screen shows over a run in play (", boxes, " boxes, ",
                   inFlight_, " balls out)");
    }
    return {};
}

// Looks for buttons that would take a press at a moment when they must not: during a pending
// payout, in a closing popup, or on an unseen ending screen.
std::string JourneyChecker::PopupRule() {
    // An earned ad reward waits half a second before it is paid; no other reward is taken meanwhile.
    if (AdsTotalManager::PayoutPending()) {
        for (const Button* b : screenButtons_) {
            // btn_playSecond is let through here, but not in the ending screen check below.
            if (b && b->gameObject().name() != "btn_playSecond" && Pressable(b))
                return b->gameObject().name() + " takes presses while an ad reward is on its way";
        }
        for (const Popup& p : popups_) {
            // Only these three popups are held back during a payout; the settings, pause and
            // notice popups may still take presses.
            if (std::strcmp(p.root, "rt_popupBallSelect") != 0 && std::strcmp(p.root, "rt_popupAsk") != 0 &&
                std::strcmp(p.root, "rt_popup_gameover") != 0)
                continue;
            for (size_t i = 0; i < p.buttons.size(); ++i) {
                // Closing the question stays allowed; its coin and ad buttons do not.
                if (std::strcmp(p.buttons[i], "btn_askClose") != 0 && Pressable(p.buttonObjects[i]))
                    return std::string(p.buttons[i]) + " takes presses while an ad reward is on its way";
            }
        }
    }
    for (const Popup& p : popups_) {
        // Applies to all the listed popups, notices included, so a second press cannot act on one
        // that has already been dismissed.
        if (!Closing(p)) continue;
        for (size_t i = 0; i < p.buttons.size(); ++i) {
            if (Pressable(p.buttonObjects[i]))
                return std::string(p.buttons[i]) + " takes presses while " + p.root + " closes";
        }
    }
    // The ending screen fades in after a short delay and out when left: it takes no press unseen.
    GameObject* ending = screens_[2];
    if (ending && ending->activeInHierarchy()) {
        auto* group = ending->GetComponent<CanvasGroup>();
        // Either sign is enough: nothing visible yet, or the screen's own group heading to zero,
        // which rules out presses while it can still be partly seen.
        const bool unseen =
            GroupAlpha(*ending) <= 0.0f || (group && engine_.tweens().IsTweeningToZero(group));
        if (unseen) {
            for (const Button* b : screenButtons_) {
                if (Pressable(b))
                    return b->gameObject().name() +
                           " takes presses while the ending screen is faded out or fading";
            }
        }
    }
    return {};
}

namespace {

// Appends eight numbers for the object and then its children in order, inactive ones included. An
// object added or removed changes the length, so it shows up as a difference just as a move does.
void TakeObject(const GameObject& o, std::vector<double>& out) {
    const Transform& t = o.transform();
    const Vec3 p = t.localPosition(), s = t.localScale();
    out.insert(out.end(), {o.activeSelf() ? 1.0 : 0.0, p.x, p.y, p.z, s.x, s.y, s.z, t.localRotation()});
    for (const GameObject* child : o.children())
        TakeObject(*child, out);
}

} // namespace

// Flattens the clock, the run's counters and the world's objects into one list that two checks can
// compare with ==. There is no tolerance, and the float values widen to double without loss, so
// the smallest change counts.
void JourneyChecker::TakeStill(std::vector<double>& out) const {
    out.clear();
    const GameTime& time = engine_.time();
    out.insert(out.end(),
               {time.time, static_cast<double>(time.frameCount), time.timeScale, engine_.fixedAccumulator()});
    const InGameManager& run = *InGameManager::Instance;
    const InGameUIManager& hud = *InGameUIManager::Instance;
    const BallShootingManager& volley = *BallShootingManager::Instance;
    out.insert(out.end(),
               {static_cast<double>(run.i_count), static_cast<double>(run.i_hpLevel), run.f_boxCountBalance,
                static_cast<double>(run.i_special), static_cast<double>(hud.i_score),
                hud.isGameOver ? 1.0 : 0.0, static_cast<double>(volley.i_arrivedBall),
                static_cast<double>(GameManager::Instance->i_coin)});
    // The interface is left out: the pause screen itself animates, and its switches may change.
    for (const GameObject* root : engine_.roots()) {
        // Skipping a root that has a Canvas skips everything beneath it as well.
        if (!root->GetComponent<Canvas>()) TakeObject(*root, out);
    }
}

// Compares each paused check with the one before it. A clock at 12.5 must still read 12.5 at the
// next, and the frame count must stand still too.
std::string JourneyChecker::PauseRule() {
    const bool paused = engine_.paused();
    if (!paused) {
        // Makes the next pause start from a new snapshot instead of the one left by the last
        // pause.
        wasPaused_ = false;
        return {};
    }
    TakeStill(stillNow_);
    // The first check of a pause has nothing to compare with and just records.
    const bool held = !wasPaused_ || stillNow_ == still_;
    wasPaused_ = true;
    // Swapping makes the new snapshot the reference and hands the old storage to the next
    // TakeStill, so no list is copied.
    still_.swap(stillNow_);
    if (!held) return "the game moved while paused";
    return {};
}

} // namespace bb

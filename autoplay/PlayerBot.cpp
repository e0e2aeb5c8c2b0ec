#include "autoplay/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "shooting/BallShootingManager.h"

namespace bb {

namespace {

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;
constexpr float kPi = 3.14159265358979323846f;
/// Its own stream, apart from the game's even when both start from the same seed.
constexpr uint64_t kBotStream = 0x9E3779B97F4A7C15ull;

std::string Point(const char* verb, float x, float y) {
    std::ostringstream s;
    s << verb << ' ' << std::lround(std::clamp(x, 0.0f, kCanvasWidth)) << ' '
      << std::lround(std::clamp(y, 0.0f, kCanvasHeight));
    return s.str();
}

} // namespace

PlayerBot::PlayerBot(Engine& engine, uint64_t seed) : engine_(engine), rng_(seed ^ kBotStream) {}

GameObject* PlayerBot::Find(const char* name) {
    // Names resolve once per scene: the restart builds every object again.
    if (!engine_.registry().IsAlive(canvas_)) {
        found_.clear();
        GameObject* canvas = engine_.Find("Canvas");
        canvas_ = canvas ? canvas->id() : ObjectId{};
    }
    for (const auto& [n, go] : found_) {
        if (n == name) return go;
    }
    GameObject* go = engine_.Find(name);
    if (go && engine_.registry().IsAlive(canvas_)) found_.emplace_back(name, go);
    return go;
}

bool PlayerBot::Visible(const char* name) {
    // What a script's click accepts: active, not faded out by its groups, an interface object.
    GameObject* go = Find(name);
    return go && go->GetComponent<RectTransform>() && go->activeInHierarchy() && GroupAlpha(*go) > 0.0f;
}

bool PlayerBot::Interactable(const char* name) {
    GameObject* go = Find(name);
    auto* button = go ? go->GetComponent<Button>() : nullptr;
    return button && Visible(name) && button->IsInteractable();
}

void PlayerBot::Wait(int frames) {
    if (frames <= 0) return;
    std::ostringstream s;
    s.precision(10);
    s << "wait " << static_cast<double>(frames) / 60.0;
    Line(s.str());
}

void PlayerBot::WaitSome() {
    // Mostly short: presses come during animations, inside the 0.5 s payout delay, or just after.
    const float r = rng_.Value();
    Wait(r < 0.4f ? Frames(1, 5) : (r < 0.85f ? Frames(6, 30) : Frames(31, 90)));
}

std::string PlayerBot::Next() {
    for (;;) {
        if (plan_.empty()) Plan();
        std::string line = plan_.front();
        plan_.pop_front();
        if (line.compare(0, 6, "click ") == 0 && !Visible(line.c_str() + 6)) {
            plan_.clear();
            continue;
        }
        return line;
    }
}

bool PlayerBot::PlanClick(const std::vector<const char*>& names, const std::vector<float>& weights,
                          int maxWaitFrames) {
    float total = 0.0f;
    for (size_t i = 0; i < names.size(); ++i) {
        if (Visible(names[i])) total += weights[i];
    }
    if (total <= 0.0f) return false;
    float pick = rng_.Range(0.0f, total);
    const char* chosen = nullptr;
    for (size_t i = 0; i < names.size() && !chosen; ++i) {
        if (!Visible(names[i])) continue;
        if (pick <= weights[i]) chosen = names[i];
        pick -= weights[i];
    }
    if (!chosen) return false;
    Wait(Frames(0, maxWaitFrames));
    Line(std::string("click ") + chosen);
    return true;
}

void PlayerBot::PlanStray() {
    // A press somewhere, held a little: over buttons, popups, the field, the edges.
    const float x = rng_.Range(0.0f, kCanvasWidth), y = rng_.Range(0.0f, kCanvasHeight);
    Line(Point("press", x, y));
    Wait(Frames(0, 6));
    Line(Point("release", x + rng_.Range(-30.0f, 30.0f), y + rng_.Range(-30.0f, 30.0f)));
}

void PlayerBot::PlanAim() {
    const float px = rng_.Range(240.0f, 840.0f), py = rng_.Range(480.0f, 1000.0f);
    float dx = 0.0f, dy = 1.0f, length = rng_.Range(160.0f, 520.0f);
    const float kind = rng_.Value();
    bool cancelTap = false;
    if (kind < 0.5f) {
        // At a box: from the launch point to the box, in world units (y upward).
        const BoxSpawnManager* field = BoxSpawnManager::Instance;
        const BallShootingManager* volley = BallShootingManager::Instance;
        if (field && volley && volley->tr_ballStartPos && !field->list_trBox.empty()) {
            const Transform* box = field->list_trBox[static_cast<size_t>(
                rng_.Range(0, static_cast<int32_t>(field->list_trBox.size())))];
            const Vec3 from = volley->tr_ballStartPos->position(), to = box->position();
            const float ax = to.x - from.x, ay = to.y - from.y, n = std::sqrt(ax * ax + ay * ay);
            if (n > 0.0f) {
                dx = ax / n;
                dy = ay / n;
            }
        }
    } else if (kind < 0.8f) {
        const float angle = rng_.Range(12.0f, 168.0f) * kPi / 180.0f;
        dx = std::cos(angle);
        dy = std::sin(angle);
    } else {
        // The ways a drag ends in no shot, or should: a tap, a short drag, an upward flick, a
        // sideways drift, a drag that turns back.
        switch (rng_.Range(0, 5)) {
        case 0:
            cancelTap = true;
            break;
        case 1:
            length = rng_.Range(10.0f, 140.0f);
            break;
        case 2:
            dy = -1.0f;
            dx = rng_.Range(-0.5f, 0.5f);
            break;
        case 3:
            dx = rng_.Value() < 0.5f ? -1.0f : 1.0f;
            dy = rng_.Range(-0.05f, 0.25f);
            length = rng_.Range(30.0f, 260.0f);
            break;
        default:
            dx = rng_.Range(-0.3f, 0.3f);
            dy = 1.0f;
            break;
        }
    }
    Line(Point("press", px, py));
    if (cancelTap) {
        Wait(Frames(0, 3));
        Line(Point("release", px, py));
        return;
    }
    // A drag down aims up: the shot is the drag reversed, and canvas y points down.
    const float qx = px - dx * length, qy = py + dy * length;
    const int steps = Frames(1, 4);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Line(Point("drag", px + (qx - px) * t, py + (qy - py) * t));
        if (rng_.Value() < 0.3f) Wait(Frames(1, 4));
    }
    if (kind >= 0.8f && rng_.Value() < 0.3f) {
        // Back to the press point before letting go.
        Line(Point("drag", px, py));
        Line(Point("release", px, py));
        return;
    }
    Line(Point("release", qx, qy));
}

void PlayerBot::PlanPause() {
    // The window or tab goes to the background for a while and comes back, whatever is on screen;
    // or the pause button, when it shows.
    if (rng_.Value() < 0.5f && PlanClick({"btn_pause"}, {1}, 10)) return;
    Line("background");
    Wait(Frames(1, 120));
    Line("foreground");
}

void PlayerBot::PlanHome() {
    const float r = rng_.Value();
    if (r < 0.3f &&
        PlanClick({"btn_upgrade0", "btn_upgrade1", "btn_upgrade2", "btn_upgrade3"}, {4, 3, 2, 1}, 20))
        return;
    if (r < 0.4f && PlanClick({"btn_setting"}, {1}, 20)) return;
    if (PlanClick({"btn_playFirst"}, {1}, 30)) {
        // Now and then the gear as the home screen fades out: the settings over a run in play.
        if (rng_.Value() < 0.15f) {
            Wait(Frames(1, 12));
            Line("click btn_setting");
        }
    }
}

void PlayerBot::Plan() {
    const float r = rng_.Value();
    InGameManager* run = InGameManager::Instance;
    const bool aiming = run && run->touchPanel && run->touchPanel->activeInHierarchy();
    bool planned = false;
    if (r < 0.04f) {
        PlanStray();
        planned = true;
    } else if (r < 0.055f) {
        PlanPause();
        planned = true;
    } else if (r < 0.08f) {
        // Any button on screen, whatever is going on: closing popups, fading screens.
        planned =
            PlanClick({"btn_playFirst",   "btn_playSecond",  "btn_setting",           "btn_return",
                       "btn_getCoin",     "btn_getCoinAd",   "btn_gameOverOnemoreAd", "btn_noThanks",
                       "btn_ballSelect0", "btn_ballSelect1", "btn_ballSelect2Ad",     "btn_askCoin",
                       "btn_askAds",      "btn_askClose",    "btn_adFailClose",       "btn_settingClose",
                       "btn_sound",       "btn_upgrade0",    "btn_upgrade1",          "btn_pause",
                       "btn_resume",      "btn_restart",     "btn_restartNo"},
                      std::vector<float>(23, 1.0f), 3);
    }
    // The pause screen lies over everything; its restart question over it.
    if (!planned && Visible("rt_restartAsk"))
        planned = PlanClick({"btn_restartYes", "btn_restartNo"}, {35, 65}, 30);
    if (!planned && Visible("rt_pausePopup"))
        planned =
            PlanClick({"btn_resume", "btn_pauseSound", "btn_pauseHaptic", "btn_restart"}, {70, 8, 8, 14}, 60);
    if (!planned && Visible("go_adOverlay")) {
        if (Interactable("btn_adClose") || rng_.Value() < 0.1f)
            planned = PlanClick({"btn_adClose"}, {1}, 30);
        else
            Wait(Frames(10, 40));
        planned = true;
    }
    if (!planned) planned = Visible("rt_popupAdFail") && PlanClick({"btn_adFailClose"}, {1}, 20);
    // The game-over popup lies over the reward selection when both come at one row request; a
    // finger presses the popup on top, so the bot answers that one first.
    if (!planned && Visible("rt_popup_gameover"))
        planned = PlanClick({"btn_gameOverOnemoreAd", "btn_noThanks"}, {1, 1}, 40);
    if (!planned && Visible("rt_popupAsk"))
        planned = PlanClick({"btn_askCoin", "btn_askAds", "btn_askClose"}, {4, 4, 2}, 25);
    if (!planned && Visible("rt_popupBallSelect"))
        planned = PlanClick({"btn_ballSelect0", "btn_ballSelect1", "btn_ballSelect2Ad"}, {35, 35, 30}, 60);
    if (!planned && Visible("rt_settingPopup"))
        planned = PlanClick({"btn_sound", "btn_haptic", "btn_rate", "btn_home", "btn_settingClose"},
                            {15, 15, 3, 20, 47}, 20);
    if (!planned && Visible("EndingUI"))
        planned = PlanClick({"btn_getCoin", "btn_getCoinAd", "btn_playSecond"}, {40, 35, 25}, 40);
    if (!planned && aiming) {
        PlanAim();
        planned = true;
    }
    if (!planned && Interactable("btn_playFirst")) {
        PlanHome();
        planned = true;
    }
    if (!planned && Interactable("btn_return") && rng_.Value() < 0.3f)
        planned = PlanClick({"btn_return"}, {1}, 5);
    // A volley out: speed it up now and then (each press steps 1x, 2x, 4x and back to 1x).
    if (!planned && Interactable("btn_fastForward") && rng_.Value() < 0.2f)
        planned = PlanClick({"btn_fastForward"}, {1}, 20);
    WaitSome();
}

} // namespace bb

/*
 * Reads the running game out in two forms: DumpState builds a JSON tree, and RunCheckHash folds
 * the play state into one 64-bit number. Both go through the managers' Instance pointers, which
 * may be null, and then ask the engine's services. The Dump helpers add their keys to one shared
 * `state` object, so the call order in DumpState is the key order in the output. The two cover
 * different ground: buttons, sounds and the log appear in the dump alone, while the positions and
 * velocities of the balls in flight go into the hash alone.
 */
#include "scene/StateDump.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ads/AdsTotalManager.h"
#include "core/BallKind.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "core/RunRecord.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/CircleBoxObj.h"
#include "platform/Engine.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/services/AdScreen.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallUpgradeButton.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"
#include "ui/PopupAskGetBall.h"

namespace bb {

// Finds the shortest decimal text, from six digits up, that reads back as the same float and
// returns it as a double, so that JSON shows 0.1 and not the 0.10000000149011612 a plain widening
// would give. For 0.1f, six digits print "0.1", strtof returns 0.1f and the loop stops at once. A
// NaN equals nothing, so it runs through every precision and comes back as NaN.
double JsonFloat(float value) {
    char buf[32];
    // Nine significant digits are enough for any float to survive the round trip, so the last pass
    // needs no check after it.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return std::strtod(buf, nullptr);
}

namespace {

// Walks the tree depth first, a parent before its children and siblings in their stored order.
// Inactive objects are entered too, so a button on a closed popup is still listed, with `visible`
// false.
void CollectButtons(const GameObject& go, nlohmann::ordered_json& out) {
    if (auto* b = go.GetComponent<Button>()) {
        // An active button inside a group faded to zero counts as hidden, since it cannot be seen.
        bool visible = go.activeInHierarchy() && GroupAlpha(go) > 0.0f;
        out.push_back({{"name", go.name()}, {"visible", visible}, {"interactable", b->IsInteractable()}});
    }
    for (const GameObject* child : go.children())
        CollectButtons(*child, out);
}

// An object that is neither kind of box yields JSON null, which still takes its place in the
// array, so entry n stays the nth item of list_trBox.
nlohmann::ordered_json DumpBox(const Transform& t) {
    const GameObject& go = t.gameObject();
    nlohmann::ordered_json box;
    if (const auto* square = go.GetComponent<BoxObj>()) {
        box = {{"shape", "square"},    {"x", JsonFloat(t.position().x)}, {"y", JsonFloat(t.position().y)},
               {"i_hp", square->i_hp}, {"isSpecial", square->isSpecial}, {"isDouble", square->isDouble}};
    } else if (const auto* circle = go.GetComponent<CircleBoxObj>()) {
        box = {{"shape", "circle"},    {"x", JsonFloat(t.position().x)}, {"y", JsonFloat(t.position().y)},
               {"i_hp", circle->i_hp}, {"isSpecial", circle->isSpecial}, {"isDouble", circle->isDouble}};
    }
    return box;
}

/// The box field and the run's score and game-over flags.
void DumpField(nlohmann::ordered_json& state) {
    // A missing manager is written as null, so the key is present either way and a reader can tell
    // no manager from a field with an empty list of boxes.
    if (const BoxSpawnManager* field = BoxSpawnManager::Instance) {
        nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
        for (const Transform* t : field->list_trBox)
            boxes.push_back(DumpBox(*t));
        state["BoxSpawnManager"] = {
            {"iSkipLine", field->iSkipLine},
            {"iSkipCount", field->iSkipCount},
            {"boxes", std::move(boxes)},
        };
    } else {
        state["BoxSpawnManager"] = nullptr;
    }
    if (const InGameUIManager* hud = InGameUIManager::Instance) {
        state["InGameUIManager"] = {
            {"i_score", hud->i_score},
            {"isGameOver", hud->isGameOver},
            {"isFirstGameOver", hud->isFirstGameOver},
        };
    } else {
        state["InGameUIManager"] = nullptr;
    }
}

/// Sound and haptics: the effects that played, in order, the effects switch, and the pulses given.
void DumpFeedback(Engine& engine, nlohmann::ordered_json& state) {
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    if (const SoundManager* sound = SoundManager::Instance) {
        for (const AudioClip* clip : sound->playedEffects())
            sounds.push_back(clip->name);
        state["SoundManager"] = {{"isEffectOn", sound->isEffectOn}};
    } else {
        state["SoundManager"] = nullptr;
    }
    state["sounds"] = std::move(sounds);
    state["vibrations"] = engine.services().vibrator->pulses();
}

/// The volley: its list, the balls still out and where the next one leaves from.
void DumpShooting(nlohmann::ordered_json& state) {
    const BallShootingManager* volley = BallShootingManager::Instance;
    if (!volley) {
        state["BallShootingManager"] = nullptr;
        return;
    }
    // Without a launch transform the point is written as 0, 0. The z of the position is dropped.
    const Vec3 launch = volley->tr_ballStartPos ? volley->tr_ballStartPos->position() : Vec3{};
    state["BallShootingManager"] = {
        {"list_i_ballIndex", volley->list_i_ballIndex},
        {"i_arrivedBall", volley->i_arrivedBall},
        {"IsFirstBallArrived", volley->IsFirstBallArrived},
        {"launchPoint", {JsonFloat(launch.x), JsonFloat(launch.y)}},
        {"ballsInFlight", volley->BallsInFlight()},
    };
}

/// The reward selection: whether it is open and the three offers on its buttons.
void DumpBallSelect(nlohmann::ordered_json& state) {
    const BallSelectPopupManaber* popup = BallSelectPopupManaber::Instance;
    if (!popup) {
        state["BallSelectPopupManaber"] = nullptr;
        return;
    }
    nlohmann::ordered_json offers = nlohmann::ordered_json::array();
    // Offers are listed even while the selection is closed. A button that is not set is skipped,
    // so positions in the list match the cards only when all three are set.
    for (const BallSelectButton* b :
         {popup->ballSelectButton0, popup->ballSelectButton1, popup->ballSelectButton2Ad}) {
        if (!b) continue;
        offers.push_back({{"i_type", b->i_type},
                          {"i_ballType", b->i_ballType},
                          {"i_count", b->i_count},
                          {"isAdItem", b->isAdItem}});
    }
    state["BallSelectPopupManaber"] = {{"isOpened", popup->isOpened}, {"offers", std::move(offers)}};
}

/// Ads: the purpose of the latest rewarded request, the analytics events sent, in order, and what
/// the local ad service shows.
void DumpAds(Engine& engine, nlohmann::ordered_json& state) {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    if (const AdsTotalManager* ads = AdsTotalManager::Instance) {
        for (const char* name : ads->sentEvents)
            events.push_back(name);
        state["AdsTotalManager"] = {{"iRewardType", ads->iRewardType}};
    } else {
        state["AdsTotalManager"] = nullptr;
    }
    state["analytics"] = std::move(events);
    // Unlike a missing manager, a missing local ad screen leaves its key out altogether instead of
    // writing null.
    if (const AdScreen* screen = engine.services().ads->screen()) {
        state["adScreen"] = {{"bannerVisible", screen->bannerVisible()},
                             {"showing", screen->showing()},
                             {"secondsLeft", JsonFloat(screen->secondsLeft())}};
    }
}

/// The ending screen's last run and the upgrade row's prices, read through the in-play display.
void DumpProgression(nlohmann::ordered_json& state) {
    // The ending screen is reached through the display, so with no display its key is null as well
    // and the upgrade row is an empty list.
    const InGameUIManager* hud = InGameUIManager::Instance;
    const EndingUIManager* ending = hud ? hud->endingUIManager : nullptr;
    if (ending) {
        state["EndingUIManager"] = {
            {"i_score", ending->i_score},
            {"iMultipleValue", ending->iMultipleValue},
            {"isBestScore", ending->isBestScore},
        };
    } else {
        state["EndingUIManager"] = nullptr;
    }
    nlohmann::ordered_json row = nlohmann::ordered_json::array();
    if (hud) {
        for (const BallUpgradeButton* b : hud->ballUpBtn) {
            if (!b) continue;
            row.push_back(
                {{"i_type", b->i_type}, {"i_ballCount", b->i_ballCount}, {"i_upPrice", b->i_upPrice}});
        }
    }
    state["BallUpgradeButton"] = std::move(row);
}

} // namespace

// Returns a fresh tree. ordered_json keeps keys in the order they are added, so two dumps can be
// compared line by line. The scope has to be open before the first Instance is read, because those
// pointers follow the current engine.
nlohmann::ordered_json DumpState(Engine& engine) {
    // Read between frames, perhaps after another game's: the managers are this engine's.
    EngineScope reading(engine);
    nlohmann::ordered_json state;
    // The clock is cast to float to get a short decimal; RunCheckHash adds it without the cast.
    state["time"] = JsonFloat(static_cast<float>(engine.time().time));
    state["frame"] = engine.time().frameCount;
    state["timeScale"] = JsonFloat(engine.time().timeScale);
    state["paused"] = engine.paused();

    if (const GameManager* gm = GameManager::Instance) {
        nlohmann::ordered_json saved = {{"i_coin", gm->i_coin}};
        // The owned counts by their saved names, in kind order.
        for (int kind = 0; kind < kBallKindCount; ++kind)
            saved[kBallKindRules[kind].savedKey] = gm->OwnedBalls(kind);
        saved["i_bestScore"] = gm->i_bestScore;
        saved["isTutorialFinish"] = gm->isTutorialFinish;
        saved["isHapticOn"] = gm->isHapticOn;
        state["GameManager"] = std::move(saved);
    } else {
        state["GameManager"] = nullptr;
    }

    if (const InGameManager* run = InGameManager::Instance) {
        state["InGameManager"] = {
            {"i_count", run->i_count},
            {"i_hpLevel", run->i_hpLevel},
            {"f_boxCountBalance", JsonFloat(run->f_boxCountBalance)},
            {"isSpecial", run->isSpecial},
            {"i_special", run->i_special},
            {"touchPanelActive", run->touchPanel && run->touchPanel->activeInHierarchy()},
        };
    } else {
        state["InGameManager"] = nullptr;
    }

    DumpField(state);
    DumpShooting(state);
    DumpProgression(state);
    DumpBallSelect(state);

    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const GameObject* root : engine.roots())
        CollectButtons(*root, buttons);
    state["buttons"] = std::move(buttons);
    DumpFeedback(engine, state);
    DumpAds(engine, state);
    state["log"] = engine.log().Lines();
    return state;
}

// Treat the order of the Add calls as part of the result: moving, adding or removing one can
// change the hash of an unchanged run, so hashes compare only between builds with the same
// sequence. A null manager adds nothing. No EngineScope is opened here, unlike in DumpState, so
// `engine` has to be the current one at the call.
uint64_t RunCheckHash(Engine& engine) {
    RunHash h;
    const GameTime& t = engine.time();
    h.Add(t.time);
    h.Add(static_cast<int64_t>(t.frameCount));
    h.Add(t.timeScale);
    if (const GameManager* gm = GameManager::Instance) {
        // The braces widen the integer to 64 bits and would not compile if a value could be
        // narrowed, so integers enter the hash at one width.
        h.Add(int64_t{gm->i_coin});
        for (int32_t n : gm->ownedBalls)
            h.Add(int64_t{n});
        h.Add(int64_t{gm->i_bestScore});
        h.Add(gm->isTutorialFinish);
        h.Add(gm->isHapticOn);
    }
    if (const InGameManager* run = InGameManager::Instance) {
        h.Add(int64_t{run->i_count});
        h.Add(int64_t{run->i_hpLevel});
        h.Add(run->f_boxCountBalance);
        h.Add(run->isSpecial);
        h.Add(int64_t{run->i_special});
        h.Add(run->touchPanel && run->touchPanel->activeInHierarchy());
    }
    if (const BoxSpawnManager* field = BoxSpawnManager::Instance) {
        h.Add(int64_t{field->iSkipLine});
        h.Add(int64_t{field->iSkipCount});
        // Boxes go in unsorted, as the list holds them, so both runs must keep their lists in the
        // same order to match.
        for (const Transform* box : field->list_trBox) {
            h.Add(box->position().x);
            h.Add(box->position().y);
            if (const auto* square = box->gameObject().GetComponent<BoxObj>()) {
                h.Add(int64_t{square->i_hp});
                h.Add(square->isSpecial);
                h.Add(square->isDouble);
            } else if (const auto* circle = box->gameObject().GetComponent<CircleBoxObj>()) {
                h.Add(int64_t{circle->i_hp});
                h.Add(circle->isDouble);
            }
        }
    }
    if (const InGameUIManager* hud = InGameUIManager::Instance) {
        h.Add(int64_t{hud->i_score});
        h.Add(hud->isGameOver);
        h.Add(hud->isFirstGameOver);
        h.Add(hud->runEnded());
        if (const EndingUIManager* ending = hud->endingUIManager) {
            h.Add(int64_t{ending->i_score});
            h.Add(int64_t{ending->iMultipleValue});
            h.Add(ending->isBestScore);
        }
    }
    if (const BallShootingManager* volley = BallShootingManager::Instance) {
        for (int32_t kind : volley->list_i_ballIndex)
            h.Add(int64_t{kind});
        h.Add(int64_t{volley->i_arrivedBall});
        h.Add(volley->IsFirstBallArrived);
        h.Add(int64_t{volley->BallsInFlight()});
        // An unset launch point adds nothing here, where the dump writes 0, 0.
        if (volley->tr_ballStartPos) {
            h.Add(volley->tr_ballStartPos->position().x);
            h.Add(volley->tr_ballStartPos->position().y);
        }
        for (const GameObject* ball : volley->list_go_ball) {
            // A ball that is switched off takes no part in play, so where it was left must not
            // make two equal runs differ.
            if (!ball->activeInHierarchy()) continue;
            h.Add(ball->transform().position().x);
            h.Add(ball->transform().position().y);
            // Velocity goes in beside position so that two balls at the same spot but heading
            // apart are told apart at once, not some frames later.
            if (const auto* body = ball->GetComponent<Rigidbody2D>()) {
                h.Add(body->velocity().x);
                h.Add(body->velocity().y);
            }
        }
    }
    if (const BallSelectPopupManaber* popup = BallSelectPopupManaber::Instance) {
        h.Add(popup->isOpened);
        // A closed selection's offers are drawn anew when it opens.
        for (const BallSelectButton* b :
             {popup->ballSelectButton0, popup->ballSelectButton1, popup->ballSelectButton2Ad}) {
            if (!b || !popup->isOpened) continue;
            h.Add(int64_t{b->i_type});
            h.Add(int64_t{b->i_ballType});
            h.Add(int64_t{b->i_count});
            h.Add(b->isAdItem);
        }
        // The prompt has an open state of its own, so it is added whether or not the selection is
        // open.
        if (popup->popupAsk) h.Add(popup->popupAsk->IsOpen());
    }
    if (const AdsTotalManager* ads = AdsTotalManager::Instance) h.Add(int64_t{ads->iRewardType});
    if (const AdScreen* screen = engine.services().ads->screen()) {
        h.Add(screen->showing());
        h.Add(screen->secondsLeft());
    }
    return h.value();
}

} // namespace bb

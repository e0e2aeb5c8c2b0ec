#include "app/KeptRunMoments.h"

#include "support/Shell.h"

namespace bb::test {

namespace {

const std::string kSecondTurn = "waitfor touch 60\npress 540 1000\ndrag 600 1300\nrelease 600 1300\n";

/// The finger of kFingerHeldAsTheTurnStarts or kFingerAimingInTheTurnsFirstFrame is still down
/// when the game goes to the background; it is lifted behind the pause screen, and the turn's shot
/// is in flight.
const std::string kThenToTheBackgroundAndAShot =
    "background\nforeground\nwait 0.3\nrelease 540 1000\nclick btn_resume\nwait 0.3\npress 540 1000\n"
    "drag 500 1300\nrelease 500 1300\nwait 0.7\n";

/// A tap on the pause button while the popup that gave aiming back still closes: its dimmer takes
/// the tap. Then the turn's shot is in flight.
const std::string kTapUnderTheClosingPopupThenShoot =
    "press 980 170\nrelease 980 170\nwait 0.5\npress 540 1000\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";

/// A fresh player's second shot leaves a ball bouncing over the boxes (with this row's seed) until
/// RETURN is offered, ten seconds after it left; A ends in the frame after the press that calls it
/// back.
const std::string kReturnPressed =
    "wait 1.45\nclick btn_playFirst\nwait 1.1\npress 475 544\ndrag 861 666\n"
    "release 861 666\nwait 7.8\nclick btn_ballSelect1\nwait 0.5\n"
    "press 667 602\ndrag 249 736\nrelease 249 736\nwait 10.5\nclick btn_return\n";
constexpr uint64_t kReturnSeed = 16;

bool VolleyOut(const nlohmann::json& d) {
    return d["BallShootingManager"]["ballsInFlight"].get<int>() > 0;
}
bool Visible(const nlohmann::json& d, const std::string& button) {
    for (const auto& b : d["buttons"])
        if (b["name"] == button) return b["visible"].get<bool>() && b["interactable"].get<bool>();
    return false;
}
bool Aiming(const nlohmann::json& d) {
    return d["InGameManager"]["touchPanelActive"].get<bool>();
}
bool VolleyOutAt1x(const nlohmann::json& d) {
    return VolleyOut(d) && d["timeScale"] == 1;
}
bool VolleyOutAt4x(const nlohmann::json& d) {
    return VolleyOut(d) && d["timeScale"] == 4;
}
bool SelectionOpen(const nlohmann::json& d) {
    return Visible(d, "btn_ballSelect0");
}
bool OfferPromptOpen(const nlohmann::json& d) {
    return Visible(d, "btn_askCoin");
}
bool GameOverPopupOpen(const nlohmann::json& d) {
    return Visible(d, "btn_noThanks");
}
bool EndingScreen(const nlohmann::json& d) {
    return Visible(d, "btn_getCoin");
}
/// The balls called back are on their way to the launch point; the next row is still to come.
bool RightAfterReturn(const nlohmann::json& d) {
    return d["BallShootingManager"]["ballsInFlight"] == 0 && !Aiming(d) && !Visible(d, "btn_return");
}
bool AimingWithNoVolley(const nlohmann::json& d) {
    return Aiming(d) && !VolleyOut(d);
}

} // namespace

const std::string kFirstTurn =
    "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\ndrag 500 1300\nrelease 500 1300\n";
const std::string kFingerHeldAsTheTurnStarts =
    "wait 0.3\nclick btn_playFirst\nwait 0.3\npress 540 1000\nwaitfor touch 10\n";
const std::string kFingerAimingInTheTurnsFirstFrame =
    "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\n";

const std::vector<Moment>& KeptRunMoments() {
    /// The reward selection is open (the second turn's row brought it) and its offers are in.
    static const std::string kSelectionOpen = kFirstTurn + kSecondTurn + "wait 7\n";
    static const std::string kEnding = ScriptToGameOver() + "click btn_noThanks\nwait 1\n";
    /// The game goes to the background in the very frame the first turn starts, then its shot is in
    /// flight.
    static const std::string kBackgroundAsTheTurnStarts =
        "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\nbackground\nforeground\nwait 0.3\n"
        "click btn_resume\nwait 0.3\npress 540 1000\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";
    /// A second finger goes down on the pause button before the first turn's aiming comes on and
    /// lifts in that turn (so pausing it), then the turn's shot is in flight.
    static const std::string kPressHeldAsTheTurnStarts =
        "wait 0.3\nclick btn_playFirst\nwait 0.3\npress 980 170 1\nwaitfor touch 10\nwait 0.1\n"
        "release 980 170 1\nwait 0.3\nclick btn_resume\nwait 0.3\n"
        "press 540 1000\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";
    static const std::string kFingerHeldThenLifted =
        kFingerHeldAsTheTurnStarts + "wait 0.2\ndrag 500 1300\nrelease 500 1300\nwait 0.7\n";
    /// The reward selection's free offer taken: aiming comes back as the selection closes.
    static const std::string kTapAsTheSelectionCloses =
        kSelectionOpen + "click btn_ballSelect0\n" + kTapUnderTheClosingPopupThenShoot;
    /// The one-more ad watched to its end: the run is revived as the game-over popup closes.
    static const std::string kTapAsTheRevivedRunResumes =
        ScriptToGameOver() + "click btn_gameOverOnemoreAd\nwait 5.5\nclick btn_adClose\nwaitfor touch 10\n" +
        kTapUnderTheClosingPopupThenShoot;
    static const std::string kAimAgain = "press 540 1000\ndrag 600 1300\nrelease 600 1300\nwait 2\ndump\n";
    static const std::string kFastForward = "click btn_fastForward\nclick btn_fastForward\n";
    static const std::string kThenTheNextTurn = "wait 2\nwaitfor touch 60\ndump\n";

    // One row per moment, one line per row.
    // clang-format off
    static const std::vector<Moment> moments = {
        {"Aiming", true, kFirstTurn + "waitfor touch 60\nwait 0.5\n", kAimAgain, Aiming},
        {"MidVolleyAt1x", true, kFirstTurn + "wait 0.7\n", kThenTheNextTurn, VolleyOutAt1x},
        {"MidVolleyAt4x", true, kFirstTurn + kFastForward + "wait 0.2\n", "wait 0.5\nwaitfor touch 60\ndump\n", VolleyOutAt4x},
        {"RightAfterReturn", false, kReturnPressed, "wait 1\ndump\n", RightAfterReturn, kReturnSeed},
        {"RewardSelectionOpen", true, kSelectionOpen, "click btn_ballSelect0\nwaitfor touch 10\ndump\n", SelectionOpen},
        {"OfferPromptOpen", true, kSelectionOpen + "click btn_ballSelect2Ad\nwait 0.7\n", "click btn_askCoin\nwait 1\ndump\n", OfferPromptOpen},
        {"GameOverPopupOpen", false, ScriptToGameOver(), "click btn_noThanks\nwait 1\ndump\n", GameOverPopupOpen},
        {"MidVolleyAfterAPressHeldAsTheTurnStarted", true, kPressHeldAsTheTurnStarts, kThenTheNextTurn, VolleyOut},
        {"MidVolleyAfterGoingToTheBackgroundAsTheTurnStarted", true, kBackgroundAsTheTurnStarts, kThenTheNextTurn, VolleyOut},
        {"MidVolleyAfterATapUnderTheClosingSelection", true, kTapAsTheSelectionCloses, kThenTheNextTurn, VolleyOut},
        // The revived run's shot brings the reward selection.
        {"MidVolleyAfterATapUnderTheClosingGameOverPopup", false, kTapAsTheRevivedRunResumes, "wait 2\ndump\n", VolleyOut},
        {"AimingAfterAFingerHeldAsTheTurnStartedWasLifted", true, kFingerHeldThenLifted, kAimAgain, AimingWithNoVolley},
        {"MidVolleyAfterAFingerHeldAsTheGameWentToTheBackground", true, kFingerHeldAsTheTurnStarts + kThenToTheBackgroundAndAShot, kThenTheNextTurn, VolleyOut},
        {"MidVolleyAfterAFingerAimingAsTheGameWentToTheBackground", true, kFingerAimingInTheTurnsFirstFrame + kThenToTheBackgroundAndAShot, kThenTheNextTurn, VolleyOut},
        {"EndingScreen", false, kEnding, "click btn_getCoin\nwait 1\ndump\n", EndingScreen},
    };
    // clang-format on
    return moments;
}

void PlantRewardPlayer(PreferenceStore& store) {
    store.SetInt("i_coin", 500);
    store.SetBool("isTutorialFinish", true);
    store.SetInt("i_lazerAllBallCount", 3);
}

nlohmann::json GamePart(nlohmann::json dump) {
    for (const char* key : {"sounds", "vibrations", "log", "analytics"})
        dump.erase(key);
    for (auto& b : dump["buttons"])
        if (!b["visible"].get<bool>()) b.erase("interactable");
    return dump;
}

bool SaysSetAside(const nlohmann::json& dump) {
    for (const auto& line : dump["log"])
        if (line.get<std::string>().find("could not be resumed") != std::string::npos) return true;
    return false;
}

nlohmann::json ButtonsShown(const nlohmann::json& d) {
    nlohmann::json shown = nlohmann::json::array();
    for (const auto& b : d["buttons"])
        if (b["visible"].get<bool>()) shown.push_back(b["name"]);
    return shown;
}

std::string WholeScript(const Moment& m) {
    return m.a + "wait 0.3\n" + m.b;
}

std::string FirstLaunchScript(const Moment& m) {
    return m.a + "dump\n";
}

std::string SecondLaunchScript(const Moment& m) {
    return "click btn_resume\nwait 0.3\n" + m.b;
}

} // namespace bb::test

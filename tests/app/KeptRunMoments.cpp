#include "app/KeptRunMoments.h"

#include "support/Shell.h"

namespace bb::test {

namespace {

const std::string kSecondTurn = "waitfor touch 60\npress 540 1000\ndrag 600 1300\nrelease 600 1300\n";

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

} // namespace

const std::string kFirstTurn =
    "wait 0.3\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\ndrag 500 1300\nrelease 500 1300\n";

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
    static const std::string kFastForward = "click btn_fastForward\nclick btn_fastForward\n";
    static const std::string kThenTheNextTurn = "wait 2\nwaitfor touch 60\ndump\n";

    // One row per moment, one line per row.
    // clang-format off
    static const std::vector<Moment> moments = {
        {"Aiming", true, kFirstTurn + "waitfor touch 60\nwait 0.5\n", "press 540 1000\ndrag 600 1300\nrelease 600 1300\nwait 2\ndump\n", Aiming},
        {"MidVolleyAt1x", true, kFirstTurn + "wait 0.7\n", kThenTheNextTurn, VolleyOutAt1x},
        {"MidVolleyAt4x", true, kFirstTurn + kFastForward + "wait 0.2\n", "wait 0.5\nwaitfor touch 60\ndump\n", VolleyOutAt4x},
        {"RewardSelectionOpen", true, kSelectionOpen, "click btn_ballSelect0\nwaitfor touch 10\ndump\n", SelectionOpen},
        {"OfferPromptOpen", true, kSelectionOpen + "click btn_ballSelect2Ad\nwait 0.7\n", "click btn_askCoin\nwait 1\ndump\n", OfferPromptOpen},
        {"GameOverPopupOpen", false, ScriptToGameOver(), "click btn_noThanks\nwait 1\ndump\n", GameOverPopupOpen},
        {"MidVolleyAfterAPressHeldAsTheTurnStarted", true, kPressHeldAsTheTurnStarts, kThenTheNextTurn, VolleyOut},
        {"MidVolleyAfterGoingToTheBackgroundAsTheTurnStarted", true, kBackgroundAsTheTurnStarts, kThenTheNextTurn, VolleyOut},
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

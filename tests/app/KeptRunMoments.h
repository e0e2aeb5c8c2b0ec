// The moments a player may leave a run at, shared by the drivers that play them: the executable
// launched twice in one data folder (KeptRunCliTest.cpp), and two sessions one after the other in
// one process over one store (KeptRunInProcessTest.cpp), in the native build and under node.
//
// Each moment is played as one launch playing A then B, against two launches over the same saved
// progress, A then B, the second opening behind the pause screen with B after its RESUME. The
// game's part of the last dumps must be the same.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace bb::test {

constexpr uint64_t kKeptRunSeed = 3;

struct Moment {
    const char* name;
    bool rewardPlayer; // else a fresh player
    std::string a;
    std::string b;
    /// That A's last dump is the moment the row names.
    bool (*isTheMoment)(const nlohmann::json& left);
    /// The seed both forms start with (the second launch of two plays another, below).
    uint64_t seed = kKeptRunSeed;
};

/// Every moment, one row each.
const std::vector<Moment>& KeptRunMoments();

/// A player with coins for the pay prompt and laser balls that break the first row's special box,
/// so the second turn's row opens the reward selection.
void PlantRewardPlayer(PreferenceStore& store);

/// The first turn's shot from home (the script every mid-run moment starts with).
extern const std::string kFirstTurn;
/// A finger goes down on the field before the first turn's aiming comes on and stays down as the
/// turn starts: the aiming panel never had its press, so its drag and release shoot nothing.
extern const std::string kFingerHeldAsTheTurnStarts;
/// A finger goes down on the aiming panel in the first frame of the first turn: it aims.
extern const std::string kFingerAimingInTheTurnsFirstFrame;

/// The game's part of a dump: what the launch itself played (its sounds, haptics, log and
/// analytics) is the launch's, not the game's. Nor is whether a hidden button would take a press:
/// its screen sets that when it shows (the ad's close button when an ad starts, the ending's reward
/// buttons when the ending opens), and until then it keeps whatever the launch's last showing left.
nlohmann::json GamePart(nlohmann::json dump);
/// Whether the dump's log says a kept run was set aside.
bool SaysSetAside(const nlohmann::json& dump);
/// The names of the buttons a dump shows.
nlohmann::json ButtonsShown(const nlohmann::json& dump);

/// The scripts of a moment: the one launch's (A then B), the first of the two (A, then a dump of
/// the moment it leaves) and the second's (RESUME, then B). B opens when the pause screen that
/// RESUME closes is gone (it takes no press while it goes), and waits as long in the one launch.
std::string WholeScript(const Moment& m);
std::string FirstLaunchScript(const Moment& m);
std::string SecondLaunchScript(const Moment& m);
/// The second launch plays another seed: the kept run carries its own random state.
constexpr uint64_t SecondLaunchSeed(const Moment& m) {
    return m.seed + 40;
}

} // namespace bb::test

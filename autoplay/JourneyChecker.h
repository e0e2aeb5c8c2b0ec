// Watches a game frame by frame and stops at the first moment the player's journey stops holding
// together: aiming outside the aiming phase, a volley that loses or double-counts a ball, two boxes
// in one cell, a coin balance below zero or apart from the saved one, fast forward with no volley
// out, a run that does not open fresh, a screen that does not match the run, a button that takes
// presses while its popup closes, anything of the game that moves while it is paused.
//
// It only reads the scene; a run with the checker plays exactly as one without.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ObjectId.h"

namespace bb {

class Button;
class Engine;
class GameObject;
class Image;

class JourneyChecker {
public:
    JourneyChecker(Engine& engine, uint64_t seed) : engine_(engine), seed_(seed) {}

    /// Checks the state at the end of a frame. False from the first broken rule on; the state seen
    /// then is kept in message().
    bool Check();
    bool ok() const { return message_.empty(); }
    /// "journey check failed at frame F (seed S): what broke"; empty while every rule holds.
    const std::string& message() const { return message_; }

    /// Runs that began (a PLAY press) and runs that ended (the ending screen, or a restart in play).
    int runsStarted() const { return runsStarted_; }
    int runsEnded() const { return runsEnded_; }
    /// Volleys fired.
    int turns() const { return turns_; }
    /// A run began and has not ended yet.
    bool inRun() const { return inRun_; }

    /// A run with no volley for this long (game seconds) counts as stuck; 0 leaves it unchecked
    /// (tests that idle on purpose).
    double stallSeconds = 0.0;

    /// The run on screen came back from the data folder in the middle (a kept run): it does not open
    /// fresh, it goes on. Every other rule holds for it as for any run.
    void RunResumed() { resumed_ = true; }

    /// The rule a state breaks, for tests that build a broken state by hand; empty when none.
    std::string FirstBrokenRule();

private:
    struct Popup {
        const char* root = nullptr;
        const char* fade = nullptr;
        /// Shown over anything (the ad-failure notice), not a step of the run.
        bool notice = false;
        std::vector<const char*> buttons;
        GameObject* rootObject = nullptr;
        Image* fadeImage = nullptr;
        std::vector<Button*> buttonObjects;
    };

    bool Resolve();
    void Forget();
    bool Closing(const Popup& popup) const;
    bool Open(const Popup& popup) const;
    std::string AimingRule();
    std::string VolleyRule();
    std::string FieldRule();
    std::string CoinRule();
    std::string RunRule();
    std::string ScreenRule();
    std::string PopupRule();
    std::string PauseRule();
    /// Everything of the game a pause holds still, as numbers: the clock, the run's counts, and
    /// every object outside the interface (balls, boxes, effects) with where it is.
    void TakeStill(std::vector<double>& out) const;
    void Fail(const std::string& why);

    Engine& engine_;
    uint64_t seed_;
    std::string message_;

    ObjectId canvas_{};
    const void* runInstance_ = nullptr;
    std::vector<Popup> popups_;
    std::array<GameObject*, 3> screens_{};
    std::vector<Button*> screenButtons_;

    bool inRun_ = false;
    bool awaitingOpening_ = false;
    bool wasAiming_ = false;
    int32_t lastArrived_ = 0;
    /// Balls the player owned when the run in play began.
    int32_t ownedAtPlay_ = 0;
    double runStartTime_ = 0.0;
    double lastTurnTime_ = 0.0;
    int32_t inFlight_ = 0;
    std::vector<const GameObject*> distinct_;
    std::vector<int> cells_;
    std::string lastHudState_;
    bool wasPaused_ = false;
    std::vector<double> still_;
    std::vector<double> stillNow_;
    int runsStarted_ = 0;
    int runsEnded_ = 0;
    int turns_ = 0;
    bool resumed_ = false;
};

} // namespace bb

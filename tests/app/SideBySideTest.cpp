// Two games in one process, taking turns frame by frame, each as if it ran alone: every dump of each
// equals, byte for byte, the dump of the real executable playing the same seed and script on its own.
// One of them may end in the middle of a volley while the other plays on.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "core/InGameManager.h"
#include "shooting/BallShootingManager.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

/// A shot aimed through canvas point (x, 1300), perhaps sped up, then a dump once it is surely over.
/// Fixed waits, not waits for the aiming panel: a reward popup may take the next turn's presses, and
/// the script still plays the same way every time.
std::string Turn(int x, bool fastForward) {
    std::string turn = "press 540 1000\ndrag " + std::to_string((540 + x) / 2) + " 1150\nrelease " +
                       std::to_string(x) + " 1300\n";
    if (fastForward) turn += "click btn_fastForward\n";
    return turn + "wait 8\ndump\n";
}

/// Settings with a sound toggle, the home button's reload, then a run of four shots aimed apart.
std::string Journey(double startWait) {
    std::string script = "wait " + std::to_string(startWait) +
                         "\nclick btn_setting\nwait 0.6\nclick btn_sound\n" +
                         "wait 0.3\nclick btn_home\nwait 0.5\ndump\nclick btn_playFirst\nwaitfor touch 10\n";
    return script + Turn(300, true) + Turn(800, false) + Turn(540, true) + Turn(160, false);
}

/// One game as the executable plays it headless (its own services and data folder), driven by a
/// script one frame at a time, so that another game can run between any two of its frames.
class SteppedGame {
public:
    SteppedGame(uint64_t seed, const std::string& script) {
        std::istringstream in(script);
        ScriptParseResult parsed = ParseScript(in);
        EXPECT_EQ(parsed.error, "");
        actions_ = parsed.actions;
        SessionOptions options;
        options.seed = seed;
        options.dataDir = folder_.path();
        session_ = std::make_unique<GameSession>(options);
        runner_ = std::make_unique<ScriptRunner>(*session_, out_, err_);
        session_->Start();
    }

    bool done() const { return next_ >= actions_.size(); }
    GameSession& session() { return *session_; }
    /// What the runner reported: empty while every action succeeded.
    std::string errors() const { return err_.str(); }
    std::vector<std::string> dumps() const { return JsonLineTexts(out_.str()); }

    /// Plays up to and including the script's next frame (a dump on the way takes none), with the
    /// runner's own rules for each action.
    void Step() {
        while (!done()) {
            const ScriptAction& a = actions_[next_];
            if (a.kind == ScriptAction::Kind::Dump) {
                runner_->Execute(a);
                ++next_;
                continue;
            }
            if (a.kind == ScriptAction::Kind::Wait || a.kind == ScriptAction::Kind::WaitForTouch) {
                if (framesLeft_ < 0) framesLeft_ = GameSession::FramesFor(a.seconds);
                const bool waitingForTouch = a.kind == ScriptAction::Kind::WaitForTouch;
                if ((waitingForTouch && TouchPanelOn()) || framesLeft_ == 0) {
                    if (waitingForTouch && !TouchPanelOn())
                        ADD_FAILURE() << "line " << a.line << ": no touch";
                    framesLeft_ = -1;
                    ++next_;
                    continue;
                }
                --framesLeft_;
                session_->Frame();
                return;
            }
            runner_->Execute(a); // a click or a pointer action: one frame
            ++next_;
            return;
        }
    }

    /// Balls of the volley still flying.
    int BallsInFlight() {
        EngineScope reading(session_->engine());
        const BallShootingManager* volley = BallShootingManager::Instance;
        return volley ? volley->BallsInFlight() : 0;
    }

private:
    bool TouchPanelOn() {
        EngineScope reading(session_->engine());
        const InGameManager* run = InGameManager::Instance;
        return run && run->touchPanel && run->touchPanel->activeInHierarchy();
    }

    TempDir folder_;
    std::ostringstream out_;
    std::ostringstream err_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<ScriptRunner> runner_;
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    int framesLeft_ = -1;
};

/// The dumps of the executable playing `script` alone.
std::vector<std::string> AloneDumps(const std::string& script, uint64_t seed) {
    const ScriptRun alone = PlayScript(script, seed);
    EXPECT_EQ(alone.code, 0) << alone.out;
    return JsonLineTexts(alone.out);
}

void ExpectSameDumps(const std::vector<std::string>& sideBySide, const std::vector<std::string>& alone) {
    ASSERT_EQ(sideBySide.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        if (sideBySide[i] == alone[i]) continue;
        size_t at = 0;
        while (at < alone[i].size() && at < sideBySide[i].size() && alone[i][at] == sideBySide[i][at])
            ++at;
        ADD_FAILURE() << "dump " << i << " differs from byte " << at << ": side by side \""
                      << sideBySide[i].substr(at > 60 ? at - 60 : 0, 160) << "\", alone \""
                      << alone[i].substr(at > 60 ? at - 60 : 0, 160) << "\"";
    }
}

TEST(SideBySide, TwoSeedsTakingTurnsFrameByFrameEachDumpAsIfRunAlone) {
    // Started apart, so that one reloads its scene and fires while the other does something else.
    const std::string firstScript = Journey(0.3);
    const std::string secondScript = Journey(1.7);
    SteppedGame first(1, firstScript);
    SteppedGame second(7, secondScript);
    while (!first.done() || !second.done()) {
        first.Step();
        second.Step();
    }
    EXPECT_EQ(first.errors(), "");
    EXPECT_EQ(second.errors(), "");
    EXPECT_EQ(EngineScope::Current(), nullptr) << "nothing is left current between frames";

    const std::vector<std::string> firstDumps = first.dumps();
    const std::vector<std::string> secondDumps = second.dumps();
    ASSERT_EQ(firstDumps.size(), 5u);
    // Different seeds lay out different fields: a dump read from the wrong game would show.
    EXPECT_NE(firstDumps[1], secondDumps[1]);
    ExpectSameDumps(firstDumps, AloneDumps(firstScript, 1));
    ExpectSameDumps(secondDumps, AloneDumps(secondScript, 7));
}

TEST(SideBySide, OneGameEndingMidVolleyLeavesTheOtherAsIfRunAlone) {
    const std::string script = Journey(0.3);
    auto first = std::make_unique<SteppedGame>(3, Journey(0.5));
    SteppedGame second(7, script);
    // The first game goes while its second volley is out, with the other's balls in flight too.
    int volleysSeen = 0;
    bool wasOut = false;
    while (!second.done()) {
        second.Step();
        if (!first) continue;
        first->Step();
        const bool out = first->BallsInFlight() > 0;
        volleysSeen += out && !wasOut ? 1 : 0;
        wasOut = out;
        if (volleysSeen == 2 && second.BallsInFlight() > 0) {
            EXPECT_EQ(first->errors(), "");
            first.reset();
        }
    }
    EXPECT_EQ(first, nullptr) << "the first game never had its second volley out with the other's";
    EXPECT_EQ(second.errors(), "");
    ExpectSameDumps(second.dumps(), AloneDumps(script, 7));
}

} // namespace
} // namespace bb::test

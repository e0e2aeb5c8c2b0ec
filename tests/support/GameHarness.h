// Drives the real "Game" scene headless for behaviour tests: virtual clock, seeded random, recording
// fakes for the outside services, and input helpers in canvas units.
//
// While a harness lives its game is the current one (EngineScope), so a test reads the managers as
// `GameManager::Instance` between frames. A test that runs two games at once opens a scope for the
// one it reads.
//
//   GameHarness game;          // progress in memory, seed 1
//   game.Boot();               // the loader has started every manager
//   game.Click("btn_playFirst");
//   game.RunSeconds(2.0);
#pragma once

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "support/RecordingServices.h"

namespace bb::test {

class GameHarness {
public:
    /// `dataDir` empty keeps the progress in memory.
    explicit GameHarness(uint64_t seed = 1, std::string dataDir = "", bool initAllData = false);

    /// Loads "Game" and runs until every manager under the loader is up.
    void Boot();
    void RunSeconds(double seconds) { session_->RunSeconds(seconds); }
    void RunFrames(int frames) { session_->RunFrames(frames); }
    /// Press and release on the centre of a visible interface object; runs one frame. Fails the
    /// test when the object is missing or hidden.
    void Click(const std::string& name);
    /// Press on the centre of an interface object whether or not it can be seen, as a finger
    /// would, then release there: a frame each.
    void Tap(const std::string& name);
    void Press(float x, float y, int id = 0);
    void Drag(float x, float y, int id = 0);
    void Release(float x, float y, int id = 0);
    /// The system takes the pointer away (a cancelled touch); runs one frame.
    void Cancel(float x, float y, int id = 0);
    /// Runs frames until `done` holds, at most `seconds`; returns whether it held.
    template <typename Pred> bool RunUntil(Pred done, double seconds) {
        int limit = GameSession::FramesFor(seconds);
        for (int i = 0; i < limit && !done(); ++i)
            session_->Frame();
        return done();
    }

    Engine& engine() { return session_->engine(); }
    GameSession& session() { return *session_; }
    RecordingServices& services() { return services_; }
    DebugLog& log() { return engine().log(); }

private:
    RecordingServices services_;
    std::unique_ptr<GameSession> session_;
    /// Declared last: it ends before the session and its engine go.
    EngineScope current_;
};

} // namespace bb::test

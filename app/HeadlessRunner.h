// Runs a script against a game session without a window and reports as the command line promises:
// exit 0 on success, 2 with one message on a bad script line or a failed action.
#pragma once

#include <ostream>
#include <vector>

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptRecorder.h"

namespace bb {

struct RunOptions {
    /// The run lasts at least this long in game time (after the script, if it is shorter).
    double seconds = 0.0;
    bool dumpAtEnd = false;
    /// Draws the physics debug view (in the window and in screenshots); F3 toggles it in a window.
    bool physicsDebug = false;
};

class ScriptRunner {
public:
    ScriptRunner(GameSession& session, std::ostream& out, std::ostream& err)
        : session_(session), out_(out), err_(err) {}

    /// Runs every action; returns the exit code.
    int Run(const std::vector<ScriptAction>& actions, const RunOptions& options);
    /// One action; false (with the message written) when it fails.
    bool Execute(const ScriptAction& action);
    /// Every input action from now on is also written to `recorder` (null: none).
    void SetRecorder(ScriptRecorder* recorder) { recorder_ = recorder; }

private:
    bool Fail(const ScriptAction& action, const std::string& why);
    void PrintDump();

    GameSession& session_;
    std::ostream& out_;
    std::ostream& err_;
    ScriptRecorder* recorder_ = nullptr;
};

} // namespace bb

/*
 * Carries out parsed script actions one after another on a game session. Pointer actions are
 * queued in the engine's event system and then given one frame to take effect, waits run frames
 * through the session, and the background, foreground and dump actions run none here. The first
 * action that fails prints its script line and ends the run.
 */
#include "app/HeadlessRunner.h"

#include "core/InGameManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scene/StateDump.h"

namespace bb {

namespace {
bool TouchPanelActive() {
    InGameManager* run = InGameManager::Instance;
    return run && run->touchPanel && run->touchPanel->activeInHierarchy();
}
} // namespace

bool ScriptRunner::Fail(const ScriptAction& action, const std::string& why) {
    err_ << "boxburst: script line " << action.line << ": \"" << action.text << "\": " << why << "\n";
    return false;
}

void ScriptRunner::PrintDump() {
    out_ << DumpState(session_.engine()).dump() << "\n";
}

bool ScriptRunner::Execute(const ScriptAction& a) {
    Engine& engine = session_.engine();
    // Between frames the runner reads the game (is the aiming panel on?): its managers are this one's.
    EngineScope running(engine);
    // The line is recorded before the action runs, so pending idle frames are written ahead of it
    // and an input's own frame is marked as taken. Waits are not passed on: the recorder counts
    // their frames itself through FrameDone.
    if (recorder_) {
        if (a.kind == ScriptAction::Kind::Dump || a.kind == ScriptAction::Kind::Background ||
            a.kind == ScriptAction::Kind::Foreground)
            recorder_->Instant(a.text);
        else if (a.kind != ScriptAction::Kind::Wait && a.kind != ScriptAction::Kind::WaitForTouch)
            recorder_->Input(a.text);
    }
    switch (a.kind) {
    case ScriptAction::Kind::Wait:
        session_.RunSeconds(a.seconds);
        return true;
    case ScriptAction::Kind::WaitForTouch: {
        int limit = GameSession::FramesFor(a.seconds);
        // The panel is checked before each frame, so one that is already on costs no frame; a
        // limit of 2 s allows at most 120.
        for (int i = 0; i < limit && !TouchPanelActive(); ++i)
            session_.Frame();
        // Checked again because the panel may have come on in the last frame allowed.
        if (!TouchPanelActive()) return Fail(a, "the aiming panel did not come on within the time given");
        return true;
    }
    case ScriptAction::Kind::Click: {
        GameObject* target = engine.Find(a.name);
        RectTransform* rect = target ? target->GetComponent<RectTransform>() : nullptr;
        if (!rect) return Fail(a, "no interface object is named \"" + a.name + "\"");
        // An active object can still be fully transparent through its canvas group, so both are
        // tested.
        if (!target->activeInHierarchy() || GroupAlpha(*target) <= 0.0f)
            return Fail(a, "\"" + a.name + "\" is not visible");
        Vec2 centre = rect->CanvasRect().Center();
        // Down and up are queued together, so a whole click takes a single frame.
        engine.eventSystem().Queue(PointerAction::Down, 0, centre);
        engine.eventSystem().Queue(PointerAction::Up, 0, centre);
        session_.Frame();
        return true;
    }
    case ScriptAction::Kind::Press:
    case ScriptAction::Kind::Drag:
    case ScriptAction::Kind::Release: {
        PointerAction action =
            a.kind == ScriptAction::Kind::Press
                ? PointerAction::Down
                : (a.kind == ScriptAction::Kind::Drag ? PointerAction::Move : PointerAction::Up);
        engine.eventSystem().Queue(action, a.pointerId, Vec2{a.x, a.y});
        session_.Frame();
        return true;
    }
    case ScriptAction::Kind::Background:
        session_.Background();
        return true;
    case ScriptAction::Kind::Foreground:
        session_.Foreground();
        return true;
    case ScriptAction::Kind::Dump:
        PrintDump();
        return true;
    }
    return true;
}

int ScriptRunner::Run(const std::vector<ScriptAction>& actions, const RunOptions& options) {
    for (const ScriptAction& a : actions) {
        if (!Execute(a)) return 2;
    }
    // Counted from the engine's clock, not from the script's start: with 10 s asked and the clock
    // at 4, 6 more are run; at 12, none.
    double remaining = options.seconds - session_.engine().time().unscaledTime;
    if (remaining > 0) session_.RunSeconds(remaining);
    if (options.dumpAtEnd) PrintDump();
    return 0;
}

} // namespace bb

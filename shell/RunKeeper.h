// Keeps the run in progress beside the saved progress, so that the next launch comes back to it
// (see core/RunRecord.h for what is kept).
//
// When aiming comes on, the end of that frame takes a snapshot of the run, or of the first frame
// after it at which the screen is at rest (no ad, no animation, no pause screen): what a restored
// turn cannot rebuild, such as a popup still closing, is never in a snapshot. Every pointer action
// after it is added with its frame. The record is written at the end of every frame in which a
// press or a release was taken or a saved value changed, never for a drag alone. Everything the
// game saves from the first such moment of a frame until its end goes in one batch with the record
// (PreferenceBatch), so a kill keeps both or neither: a payout is never made twice nor lost.
// A new run, the ending's reward and a restart end the kept run.
//
// Resume, between frames at launch: restore the snapshot, then play the actions again at full
// speed, frame by frame, to the frame the record was left at. Meanwhile nothing is saved (the store
// holds it all already). A record that is damaged, of another version, or whose replay does not
// arrive at its check is set aside under kSetAsideKey with one log line, and the game opens home.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/RunRecord.h"
#include "platform/Behaviour.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/ui/EventSystem.h"

namespace bb {

class RunKeeper : public Behaviour, public HasInstance<RunKeeper>, public EventSystem::Observer {
public:
    explicit RunKeeper(GameObject& owner) : Behaviour(owner) {}
    ~RunKeeper() override;

    /// The saved-progress key of the kept run (a text value), and where a record that could not be
    /// resumed is put aside.
    static constexpr const char* kKey = "keptRun";
    static constexpr const char* kSetAsideKey = "keptRun.setAside";

    /// The hash of the game's state, for the record's check; set by the scene, which sees it all.
    std::function<uint64_t()> checkHash;

    void OnEnable() override;
    void OnDisable() override;

    // What the game tells it ----------------------------------------------------------------------
    /// Aiming came on: a turn starts, its snapshot is taken at the end of this frame.
    void TurnStarted();
    /// A saved value changed (the caller holds a batch around the change and this call).
    void ProgressSaved();
    /// A new run started, or the run was abandoned or its ending paid: nothing is kept any more.
    void RunOver();
    /// While a kept run is played again, nothing is saved and nothing recorded.
    bool replaying() const { return replaying_; }
    bool keeping() const { return keeping_; }

    // Between frames, from the session --------------------------------------------------------------
    /// After every frame: takes the snapshot of a turn that started, writes the record when it
    /// changed, and commits the frame's batch.
    void FrameEnded();
    /// The game is closing or going to the background: the record is written as it stands now, so
    /// the next launch comes back to this very frame.
    void Left();
    /// The game went to the background (the window lost the focus, the page was hidden): that
    /// pauses it, so it is one of the run's actions; the record is written as it stands.
    void WentToBackground();
    /// Whether the saved progress holds a kept run.
    bool HasKeptRun() const;
    /// Brings back the kept run: `runFrame` runs one frame of this game. True when the run came
    /// back; false when there was none or it was set aside (with its log line): the caller reloads
    /// the scene then, which opens home with the saved progress as the store has it.
    bool Resume(const std::function<void()>& runFrame);

    // EventSystem::Observer
    void BeforeAction(const EventSystem::Queued& action) override;
    void AfterAction(const EventSystem::Queued& action) override;

private:
    /// The aiming panel is up.
    bool Aiming() const;
    /// The screen is as a restored turn starts it: the turn's snapshot waits for this, and the
    /// record of the turn before goes on meanwhile.
    bool Settled() const;
    void Capture(RunSnapshot& s) const;
    void Apply(const RunSnapshot& s);
    void Write();
    void OpenBatch();
    void SetAside(const std::string& text, const std::string& why);
    uint64_t Check() const;
    /// True when the live progress equals what the store holds.
    bool ProgressMatchesStore(std::string& why) const;

    RunRecord record_;
    /// The pointers down as a turn starts; its memory is kept.
    std::vector<EventSystem::Queued> held_;
    /// The record's text; its memory is kept, so a warmed-up turn writes without allocating.
    std::string text_;
    std::optional<PreferenceBatch> batch_;
    bool keeping_ = false;
    bool replaying_ = false;
    bool turnStarting_ = false;
    bool dirty_ = false;
    /// Shown frames since the snapshot.
    uint64_t shown_ = 0;
};

} // namespace bb

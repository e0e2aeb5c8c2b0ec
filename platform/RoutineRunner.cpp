/*
 * Each entry pairs a routine's handle with what it waits for. Start runs the first step at once,
 * and the two phase methods resume it later; all three go through Resume, which reads the next
 * wait from the promise. Ending a routine destroys its frame but only marks its entry. Start, Stop
 * and StopAll leave the erasing to a later Sweep while a routine is running, because Resume
 * addresses entries by index.
 */
#include "platform/RoutineRunner.h"

#include <algorithm>

namespace bb {

namespace {
constexpr double kClockTolerance = 1e-9;
} // namespace

RoutineRunner::RoutineRunner(const ObjectRegistry& objects) : objects_(objects) {
    entries_.reserve(256);
    executing_.reserve(16);
}

RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineId RoutineRunner::Start(Behaviour* owner, ObjectId ownerId, Routine routine, double now,
                               uint64_t frame, bool inEndOfFrame) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = nextId_++;
    entries_.push_back(Entry{id, owner, ownerId, h, WaitKind::None, now, frame, inEndOfFrame, false});
    Resume(entries_.size() - 1, now, frame, inEndOfFrame);
    if (resuming_ == 0) Sweep();
    return {id};
}

bool RoutineRunner::IsExecuting(uint64_t id) const {
    return std::find(executing_.begin(), executing_.end(), id) != executing_.end();
}

void RoutineRunner::Kill(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    // A frame that is running right now (it stopped itself, or started what stops it) is destroyed
    // when it next suspends; any other frame goes at once.
    if (!IsExecuting(e.id) && e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& e : entries_) {
        if (e.id == id.value) Kill(e);
    }
    if (resuming_ == 0) Sweep();
}

void RoutineRunner::StopAll(const Behaviour* owner) {
    for (Entry& e : entries_) {
        if (e.owner == owner) Kill(e);
    }
    if (resuming_ == 0) Sweep();
}

size_t RoutineRunner::RunningCount(const Behaviour* owner) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.owner == owner && !e.stopped; }));
}

bool RoutineRunner::Resume(size_t i, double now, uint64_t frame, bool inEndOfFrame) {
    if (entries_[i].stopped) return false;
    if (!objects_.IsAlive(entries_[i].ownerId)) {
        Kill(entries_[i]);
        return false;
    }
    // Copied out because the step may start routines, and the push_back can then move entries_ and
    // leave a reference dangling.
    Routine::Handle h = entries_[i].handle;
    uint64_t id = entries_[i].id;
    ++resuming_;
    executing_.push_back(id);
    h.resume();
    executing_.pop_back();
    --resuming_;
    // Entries are only appended while routines run, so index i still names this routine.
    Entry& e = entries_[i];
    // If Kill hit this routine during its own step, it left the frame for this point to destroy.
    if (e.stopped || h.done()) {
        e.stopped = true;
        if (e.handle) {
            e.handle.destroy();
            e.handle = nullptr;
        }
        return false;
    }
    e.wait = h.promise().wait;
    e.resumeAt = now + static_cast<double>(h.promise().seconds);
    e.suspendedInFrame = frame;
    e.suspendedInEndOfFrame = inEndOfFrame;
    // Cleared so that a later suspension that sets no wait counts as None, which ResumeDue treats
    // like a one-frame wait.
    h.promise().wait = WaitKind::None;
    h.promise().seconds = 0.0f;
    return true;
}

void RoutineRunner::ResumeDue(double now, uint64_t frame) {
    // Routines started during the pass lie beyond this count; Start has already run their first
    // step.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        // A routine that suspended in frame 7 is resumed here in frame 8 at the earliest, even
        // after a zero-second wait.
        if (e.stopped || e.suspendedInFrame >= frame) continue;
        bool due = (e.wait == WaitKind::Frame || e.wait == WaitKind::None) ||
                   (e.wait == WaitKind::Seconds && now + kClockTolerance >= e.resumeAt);
        if (due) Resume(i, now, frame, false);
    }
    Sweep();
}

void RoutineRunner::ResumeEndOfFrame(double now, uint64_t frame) {
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || e.wait != WaitKind::EndOfFrame) continue;
        // A wait begun in frame 7's end-of-frame phase ends in frame 8's; one begun earlier in
        // frame 7 still ends in frame 7.
        bool waitedBeforePhase = e.suspendedInFrame < frame || !e.suspendedInEndOfFrame;
        if (waitedBeforePhase) Resume(i, now, frame, true);
    }
    Sweep();
}

void RoutineRunner::Sweep() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped; }),
                   entries_.end());
}

} // namespace bb

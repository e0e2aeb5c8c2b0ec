// Keeps the running routines of every behaviour and resumes them at their time.
//
// Owned by the Engine. A routine belongs to a behaviour; when that behaviour's object stops being
// active or is destroyed the runner destroys the routine's frame without resuming it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/ObjectRegistry.h"

namespace bb {

class Behaviour;

/// Names one started routine, for StopCoroutine. Stale ids are harmless.
struct RoutineId {
    uint64_t value = 0;
};

class RoutineRunner {
public:
    /// A routine whose object `objects` no longer holds alive is dropped unresumed.
    explicit RoutineRunner(const ObjectRegistry& objects);
    ~RoutineRunner();

    /// Runs the first step now; keeps the routine if it waits.
    RoutineId Start(Behaviour* owner, ObjectId ownerId, Routine routine, double now, uint64_t frame,
                    bool inEndOfFrame);
    void Stop(RoutineId id);
    void StopAll(const Behaviour* owner);
    size_t RunningCount(const Behaviour* owner) const;
    size_t RunningCount() const { return entries_.size(); }

    /// Resumes routines waiting for time or a frame.
    void ResumeDue(double now, uint64_t frame);
    /// Resumes routines waiting for the end of this frame.
    void ResumeEndOfFrame(double now, uint64_t frame);

private:
    struct Entry {
        uint64_t id;
        Behaviour* owner;
        ObjectId ownerId;
        Routine::Handle handle;
        WaitKind wait;
        double resumeAt;
        uint64_t suspendedInFrame;
        bool suspendedInEndOfFrame;
        bool stopped;
    };

    /// Resumes entry i; returns false when the routine finished or was stopped and must go.
    bool Resume(size_t i, double now, uint64_t frame, bool inEndOfFrame);
    void Kill(Entry& e);
    bool IsExecuting(uint64_t id) const;
    void Sweep();

    const ObjectRegistry& objects_;
    std::vector<Entry> entries_;
    std::vector<uint64_t> executing_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;
};

} // namespace bb

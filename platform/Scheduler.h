// Delayed calls by method name: Invoke(BB_METHOD(TouchON), 0.5f) and CancelInvoke.
//
// A call is due once the scaled game clock reaches its time, and runs in the frame's delayed-call
// phase, never inside the frame in which it was scheduled from that phase. Calls keep their schedule
// while their object is inactive; a destroyed object's calls are dropped. Due calls run in order of
// due time, then of scheduling. The queue reuses its memory: after warm-up scheduling allocates
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Invokable.h"
#include "platform/ObjectRegistry.h"

namespace bb {

class Behaviour;

class Scheduler {
public:
    /// Calls whose object `objects` no longer holds alive are dropped.
    explicit Scheduler(const ObjectRegistry& objects);

    void Schedule(Behaviour* target, ObjectId owner, Invokable method, double dueTime);
    /// Cancels every pending call of this method name on this behaviour. A behaviour with no call
    /// queued costs nothing to cancel, however long the queue.
    void Cancel(Behaviour* target, const char* name);
    void CancelAll(Behaviour* target);
    bool IsPending(const Behaviour* target, const char* name) const;
    size_t PendingCount() const { return pending_.size(); }

    /// Runs every call due at `now`; calls scheduled meanwhile wait for a later frame.
    void RunDue(double now);

private:
    struct Entry {
        Behaviour* target;
        ObjectId owner;
        Invokable method;
        double due;
        uint64_t sequence;
    };

    /// Removes the target's queued calls that `matches` accepts, counting them off the target.
    template <typename Matches> void Drop(Behaviour* target, Matches matches);

    const ObjectRegistry& objects_;
    std::vector<Entry> pending_;
    std::vector<Entry> batch_;
    size_t batchNext_ = 0;
    uint64_t nextSequence_ = 0;
};

} // namespace bb

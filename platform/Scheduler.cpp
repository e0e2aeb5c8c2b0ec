#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"

namespace bb {

Scheduler::Scheduler(const ObjectRegistry& objects) : objects_(objects) {
    pending_.reserve(256);
    batch_.reserve(256);
}

void Scheduler::Schedule(Behaviour* target, ObjectId owner, Invokable method, double dueTime) {
    if (!target) return;
    pending_.push_back(Entry{target, owner, method, dueTime, nextSequence_++});
    ++target->pendingCalls_;
}

template <typename Matches> void Scheduler::Drop(Behaviour* target, Matches matches) {
    // Every queued call of a destroyed behaviour was cancelled when it was destroyed, so a target
    // named here is alive and its count can be read: most have nothing queued.
    if (target->pendingCalls_ == 0) return;
    auto drop = [&](const Entry& e) {
        if (e.target != target || !matches(e)) return false;
        --target->pendingCalls_;
        return true;
    };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), drop), pending_.end());
    // A call of the running batch that has not run yet is cancelled too.
    for (size_t i = batchNext_; i < batch_.size() && target->pendingCalls_ > 0; ++i) {
        if (drop(batch_[i])) batch_[i].target = nullptr;
    }
}

void Scheduler::Cancel(Behaviour* target, const char* name) {
    if (target) Drop(target, [&](const Entry& e) { return e.method.SameName(name); });
}

void Scheduler::CancelAll(Behaviour* target) {
    if (target) Drop(target, [](const Entry&) { return true; });
}

bool Scheduler::IsPending(const Behaviour* target, const char* name) const {
    if (!target || target->pendingCalls_ == 0) return false;
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Entry& e) { return e.target == target && e.method.SameName(name); });
}

void Scheduler::RunDue(double now) {
    // A hair of slack for a due time that meets a frame's time but for the last bits of two sums made
    // in different orders. Whole frames of 1/60 s never need it: that length as a float is a little
    // over 1/60, so 30 of them pass 0.5 s.
    const double dueBy = now + 1e-9;
    batch_.clear();
    batchNext_ = 0;
    for (const Entry& e : pending_) {
        if (e.due <= dueBy) batch_.push_back(e);
    }
    if (batch_.empty()) return;
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(), [&](const Entry& e) { return e.due <= dueBy; }),
        pending_.end());
    std::sort(batch_.begin(), batch_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    while (batchNext_ < batch_.size()) {
        Entry e = batch_[batchNext_++];
        if (!e.target) continue; // cancelled while the batch ran
        --e.target->pendingCalls_;
        if (objects_.IsAlive(e.owner)) e.method.call(e.target);
    }
    batch_.clear();
    batchNext_ = 0;
}

} // namespace bb

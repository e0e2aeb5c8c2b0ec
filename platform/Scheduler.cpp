#include "platform/Scheduler.h"

#include <algorithm>

namespace bb {

Scheduler::Scheduler(const ObjectRegistry& objects) : objects_(objects) {
    pending_.reserve(256);
    batch_.reserve(256);
}

void Scheduler::Schedule(Behaviour* target, ObjectId owner, Invokable method, double dueTime) {
    pending_.push_back(Entry{target, owner, method, dueTime, nextSequence_++});
}

void Scheduler::Cancel(const Behaviour* target, const char* name) {
    auto matches = [&](const Entry& e) { return e.target == target && e.method.SameName(name); };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), matches), pending_.end());
    // A call of the running batch that has not run yet is cancelled too.
    for (size_t i = batchNext_; i < batch_.size(); ++i) {
        if (matches(batch_[i])) batch_[i].target = nullptr;
    }
}

void Scheduler::CancelAll(const Behaviour* target) {
    auto matches = [&](const Entry& e) { return e.target == target; };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), matches), pending_.end());
    for (size_t i = batchNext_; i < batch_.size(); ++i) {
        if (matches(batch_[i])) batch_[i].target = nullptr;
    }
}

bool Scheduler::IsPending(const Behaviour* target, const char* name) const {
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
        if (e.target && objects_.IsAlive(e.owner)) e.method.call(e.target);
    }
    batch_.clear();
    batchNext_ = 0;
}

} // namespace bb

/*
 * Animates transforms and alpha values over time and runs a callable when an animation reaches its
 * end. Each maker appends an Entry through Add and returns a handle whose setters look that entry
 * up by index and serial. Advance reads the start value, writes eased values and marks what has
 * ended, then runs the completion steps and, once enough entries have ended, compacts the list.
 * Ending a tween only sets its done flag, so indices hold until that compaction. Two chains
 * threaded through the entries, by key and by object slot, let Kill and KillObject reach theirs
 * without a scan.
 */
#include "platform/TweenManager.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Prefetch.h"
#include "platform/Transform.h"

namespace bb {

namespace {
uint64_t KeyOf(const void* target) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
}
} // namespace

TweenManager::TweenManager(const ObjectRegistry& objects) : objects_(objects), byKey_(512) {
    entries_.reserve(512);
    completions_.reserve(512);
    finished_.reserve(512);
    byObject_.reserve(1024);
}

TweenManager::Tween& TweenManager::Tween::SetEase(Ease ease) {
    if (Entry* e = manager_.Find(index_, serial_)) e->ease = ease;
    return *this;
}

TweenManager::Tween& TweenManager::Tween::SetDelay(float seconds) {
    if (Entry* e = manager_.Find(index_, serial_)) e->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenManager::Tween& TweenManager::Tween::OnComplete(Completion step) {
    if (manager_.Find(index_, serial_)) manager_.completions_[index_] = std::move(step);
    return *this;
}

TweenManager::Tween& TweenManager::Tween::SetUnscaled(bool unscaled) {
    if (Entry* e = manager_.Find(index_, serial_)) e->unscaled = unscaled;
    return *this;
}

// Compaction moves entries to other indices, so an index alone could name a different tween; the
// serial, which is not reused, tells them apart. The pointer holds only until entries_ grows or is
// compacted.
TweenManager::Entry* TweenManager::Find(size_t index, uint64_t serial) {
    if (index < entries_.size() && entries_[index].serial == serial) return &entries_[index];
    // Options belong to the tween just made: a handle kept past its tween's end sets them on nothing.
    BB_ASSERT(false, "a tween's options were set through a handle whose tween has ended");
    return nullptr;
}

TweenManager::Tween TweenManager::Add(Kind kind, ObjectId object, const void* key, Transform* t, float* alpha,
                                      Vec3 to, float seconds) {
    Entry e{};
    e.serial = nextSerial_++;
    e.kind = kind;
    e.ease = Ease::OutQuad;
    e.fresh = true;
    e.object = object;
    e.key = key;
    e.transform = t;
    e.alpha = alpha;
    e.to = to;
    e.duration = std::max(seconds, 0.0f);
    entries_.push_back(e);
    // Must grow in step with entries_, since both lists are addressed by the same index.
    completions_.emplace_back();
    Link(static_cast<uint32_t>(entries_.size() - 1));
    return Tween(*this, entries_.size() - 1, entries_.back().serial);
}

TweenManager::Tween TweenManager::Move(Transform& t, Vec3 worldTo, float seconds) {
    return Add(Kind::Move, t.gameObject().id(), &t, &t, nullptr, worldTo, seconds);
}
TweenManager::Tween TweenManager::MoveLocal(Transform& t, Vec3 localTo, float seconds) {
    return Add(Kind::MoveLocal, t.gameObject().id(), &t, &t, nullptr, localTo, seconds);
}
// The single-axis kinds keep their value in its own component and leave the others at zero. Read
// does the same, so Advance can interpolate whole vectors for every kind, and Write picks out the
// component that counts.
TweenManager::Tween TweenManager::MoveX(Transform& t, float worldX, float seconds) {
    return Add(Kind::MoveX, t.gameObject().id(), &t, &t, nullptr, Vec3{worldX, 0, 0}, seconds);
}
TweenManager::Tween TweenManager::MoveY(Transform& t, float worldY, float seconds) {
    return Add(Kind::MoveY, t.gameObject().id(), &t, &t, nullptr, Vec3{0, worldY, 0}, seconds);
}
TweenManager::Tween TweenManager::Scale(Transform& t, Vec3 to, float seconds) {
    return Add(Kind::Scale, t.gameObject().id(), &t, &t, nullptr, to, seconds);
}
TweenManager::Tween TweenManager::Scale(Transform& t, float uniform, float seconds) {
    return Scale(t, Vec3{uniform, uniform, uniform}, seconds);
}
TweenManager::Tween TweenManager::ScaleX(Transform& t, float to, float seconds) {
    return Add(Kind::ScaleX, t.gameObject().id(), &t, &t, nullptr, Vec3{to, 0, 0}, seconds);
}
TweenManager::Tween TweenManager::ScaleY(Transform& t, float to, float seconds) {
    return Add(Kind::ScaleY, t.gameObject().id(), &t, &t, nullptr, Vec3{0, to, 0}, seconds);
}
// The owner is the key, so Kill and IsTweening find a fade by its component, not by the address of
// the alpha. That address must stay valid while the owner's object is alive, because Advance
// writes through it.
TweenManager::Tween TweenManager::Fade(Component& owner, float* alpha, float to, float seconds) {
    return Add(Kind::Fade, owner.gameObject().id(), &owner, nullptr, alpha, Vec3{to, 0, 0}, seconds);
}
TweenManager::Tween TweenManager::Delay(Component& owner, float seconds) {
    return Add(Kind::Delay, owner.gameObject().id(), &owner, nullptr, nullptr, Vec3{}, seconds);
}

// Puts the entry at the front of both chains, so they run from newest to oldest. After entries 3
// and 7 of one key, the head is 7, entry 7 leads to 3, and 3 leads to kNone.
void TweenManager::Link(uint32_t index) {
    Entry& e = entries_[index];
    uint32_t& ofKey = byKey_.Head(KeyOf(e.key));
    e.nextOfKey = ofKey;
    ofKey = index;
    // Object slots are dense: the registry hands out the lowest free one.
    if (e.object.slot >= byObject_.size()) byObject_.resize(e.object.slot + 1, ChainHeads::kNone);
    e.nextOfObject = byObject_[e.object.slot];
    byObject_[e.object.slot] = index;
}

// The heads still hold indices from before the move, so they are all emptied first; Link then
// overwrites both links of each entry.
void TweenManager::Relink() {
    byKey_.Clear();
    std::fill(byObject_.begin(), byObject_.end(), ChainHeads::kNone);
    for (size_t i = 0; i < entries_.size(); ++i)
        Link(static_cast<uint32_t>(i));
}

template <typename Test> bool TweenManager::AnyRunning(const void* key, Test test) const {
    for (uint32_t i = byKey_.Find(KeyOf(key)); i != ChainHeads::kNone; i = entries_[i].nextOfKey) {
        // KillObject and Advance mark entries done without taking them out of the key chain, so
        // ended ones can turn up here.
        if (!entries_[i].done && test(entries_[i])) return true;
    }
    return false;
}

void TweenManager::Kill(const void* target) {
    const uint64_t key = KeyOf(target);
    uint32_t i = byKey_.Find(key);
    if (i == ChainHeads::kNone) return;
    for (; i != ChainHeads::kNone; i = entries_[i].nextOfKey)
        entries_[i].done = true;
    // Emptying the head unlinks the whole chain at once, so a later Kill of this key walks only
    // tweens made since.
    byKey_.Head(key) = ChainHeads::kNone;
}

void TweenManager::KillObject(ObjectId object) {
    if (object.slot >= byObject_.size()) return;
    // The slot's chain may hold an earlier object's ended entries too: unlink those with the
    // object's own, keep the rest.
    uint32_t* link = &byObject_[object.slot];
    // The pointer names the index that leads to the current entry, either the head or the previous
    // entry's nextOfObject, so removing the first entry needs no special case.
    while (*link != ChainHeads::kNone) {
        Entry& e = entries_[*link];
        if (e.object == object) e.done = true;
        if (e.done)
            *link = e.nextOfObject;
        else
            link = &e.nextOfObject;
    }
}

bool TweenManager::IsTweening(const void* target) const {
    return AnyRunning(target, [](const Entry&) { return true; });
}

bool TweenManager::IsTweeningToZero(const void* target) const {
    return AnyRunning(target, [](const Entry& e) {
        switch (e.kind) {
        case Kind::Fade:
            return e.to.x == 0.0f;
        case Kind::Scale:
            // One axis ending at zero is enough to leave nothing to see, so a scale to (0, 1)
            // counts.
            return e.to.x == 0.0f || e.to.y == 0.0f;
        case Kind::ScaleX:
            return e.to.x == 0.0f;
        case Kind::ScaleY:
            return e.to.y == 0.0f;
        default:
            return false;
        }
    });
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

Vec3 TweenManager::Read(const Entry& e) const {
    switch (e.kind) {
    case Kind::Move:
        return e.transform->position();
    case Kind::MoveLocal:
        return e.transform->localPosition();
    case Kind::MoveX:
        return Vec3{e.transform->position().x, 0, 0};
    case Kind::MoveY:
        return Vec3{0, e.transform->position().y, 0};
    case Kind::Scale:
        return e.transform->localScale();
    case Kind::ScaleX:
        return Vec3{e.transform->localScale().x, 0, 0};
    case Kind::ScaleY:
        return Vec3{0, e.transform->localScale().y, 0};
    case Kind::Fade:
        return Vec3{*e.alpha, 0, 0};
    case Kind::Delay:
        return Vec3{};
    }
    return Vec3{};
}

void TweenManager::Write(Entry& e, Vec3 v) const {
    switch (e.kind) {
    case Kind::Move:
        e.transform->SetPosition(v);
        break;
    case Kind::MoveLocal:
        e.transform->SetLocalPosition(v);
        break;
    case Kind::MoveX: {
        // The present position is read back to keep the other axes, so a MoveX and a MoveY can run
        // on one transform together.
        Vec3 p = e.transform->position();
        p.x = v.x;
        e.transform->SetPosition(p);
        break;
    }
    case Kind::MoveY: {
        Vec3 p = e.transform->position();
        p.y = v.y;
        e.transform->SetPosition(p);
        break;
    }
    case Kind::Scale:
        e.transform->SetLocalScale(v);
        break;
    case Kind::ScaleX: {
        Vec3 s = e.transform->localScale();
        s.x = v.x;
        e.transform->SetLocalScale(s);
        break;
    }
    case Kind::ScaleY: {
        Vec3 s = e.transform->localScale();
        s.y = v.y;
        e.transform->SetLocalScale(s);
        break;
    }
    case Kind::Fade:
        *e.alpha = v.x;
        break;
    case Kind::Delay:
        break;
    }
}

void TweenManager::Advance(float dt, float unscaledDt, bool scaledToo) {
    finished_.clear();
    size_t count = entries_.size();
    size_t ended = 0;
    for (size_t i = 0; i < count; ++i) {
        // The entries lie in a row; the transforms they move are spread over the heap.
        if (i + kPrefetchAhead < count)
            if (const Transform* next = entries_[i + kPrefetchAhead].transform) Prefetch(next);
        Entry& e = entries_[i];
        if (e.done) {
            ++ended;
            continue;
        }
        // Tested before the fresh flag, so a tween made during a pause keeps that flag until its
        // clock runs again.
        if (!scaledToo && !e.unscaled) continue;
        if (e.fresh) {
            e.fresh = false;
            continue;
        }
        // The id is checked before any pointer is followed, as the transform or alpha may be gone
        // with its object. Ending here without an entry in finished_ is what leaves the completion
        // step unrun.
        if (!objects_.IsAlive(e.object)) {
            e.done = true;
            continue;
        }
        if (e.kind != Kind::Delay && !e.transform && !e.alpha) {
            e.done = true;
            continue;
        }
        if (e.kind != Kind::Delay) {
            // A fade has no transform, so its object is reached through the key, which Fade stored
            // as a Component pointer.
            const auto* c = static_cast<const Component*>(e.kind == Kind::Fade ? e.key : nullptr);
            const GameObject& go = c ? c->gameObject() : e.transform->gameObject();
            if (!go.activeInHierarchy()) {
                e.done = true;
                continue;
            }
        }
        e.elapsed += e.unscaled ? unscaledDt : dt;
        if (e.elapsed < e.delay) continue;
        if (!e.started) {
            e.started = true;
            // Take two moves of one transform made in the same frame, the first 0.5 s long and the
            // second delayed by 0.5 s. Both thresholds pass in the same frame, and the first,
            // earlier in the list, writes its end value before the second reads it here.
            e.from = Read(e);
        }
        float run = e.elapsed - e.delay;
        if (run >= e.duration) {
            // Writing the target itself avoids the rounding of the interpolation. This branch also
            // catches a zero duration before the division below.
            Write(e, e.to);
            e.done = true;
            finished_.push_back(i);
            continue;
        }
        // With a delay of 0.5 s, a duration of 2 s and 1 s elapsed, run is 0.5 and the ease is
        // given 0.25.
        float k = Evaluate(e.ease, run / e.duration);
        Write(e, e.from + (e.to - e.from) * k);
    }
    // Completion steps may start and kill tweens; entries are only appended meanwhile.
    for (size_t index : finished_) {
        // Moved out before the call: a step may start a tween, and growing completions_ would
        // relocate the callable while it runs.
        Completion step = std::move(completions_[index]);
        completions_[index].Reset();
        if (step && objects_.IsAlive(entries_[index].object)) step();
    }
    // Ended entries are dropped once they are half the list (the ones that ended in this frame's
    // pass count next frame): compacting moves entries, and the index is built again after it, so
    // its cost is spread over as many ended tweens as the list holds.
    if (ended == 0 || ended * 2 < entries_.size()) return;
    // Of 100 entries, 49 counted as ended return above and 50 get here. The kept ones slide down
    // in their old order, which chained tweens rely on.
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].done) continue;
        if (kept != i) {
            entries_[kept] = entries_[i];
            completions_[kept] = std::move(completions_[i]);
        }
        ++kept;
    }
    entries_.resize(kept);
    completions_.resize(kept);
    Relink();
}

} // namespace bb

// Tweens: move, move on one axis, scale (uniform or per axis), fade and delay, with an ease, a start
// delay and a completion step.
//
// Contract:
// - A tween starts advancing in the frame after the one that made it, and takes its start value when
//   its delay has passed, so tweens queued one after another chain naturally.
// - It ends exactly on its end value (grid positions are compared exactly), then its completion step
//   runs, in the order the tweens finished.
// - Kill(target) stops the target's tweens where they are, without their completion steps.
// - A tween whose object is destroyed or no longer active in the hierarchy ends without touching it
//   and without its completion step. A delay tween only needs its owner alive.
// - The list reuses its memory; completion steps are inline callables: after warm-up, starting a
//   tween allocates nothing.
// - Kill, KillObject and the queries by target follow that target's own tweens through an index
//   kept beside the list, so their cost does not grow with the number of tweens running (a volley
//   of thousands of balls kills and starts tweens on every hit).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ChainHeads.h"
#include "platform/Ease.h"
#include "platform/InlineFunction.h"
#include "platform/ObjectRegistry.h"
#include "platform/Vec3.h"

namespace bb {

class Component;
class GameObject;
class Transform;

class TweenManager {
public:
    using Completion = InlineFunction<void(), 48>;

    /// Returned by every tween maker; set options straight away.
    class Tween {
    public:
        Tween& SetEase(Ease ease);
        Tween& SetDelay(float seconds);
        /// Runs when the tween reaches its end, if the target object is still alive.
        Tween& OnComplete(Completion step);
        /// Runs on the unscaled clock (interface animations while the game is paused).
        Tween& SetUnscaled(bool unscaled = true);

    private:
        friend class TweenManager;
        Tween(TweenManager& m, size_t index, uint64_t serial) : manager_(m), index_(index), serial_(serial) {}
        TweenManager& manager_;
        size_t index_;
        uint64_t serial_;
    };

    /// A tween whose object `objects` no longer holds alive ends without touching it.
    explicit TweenManager(const ObjectRegistry& objects);

    Tween Move(Transform& t, Vec3 worldTo, float seconds);
    Tween MoveLocal(Transform& t, Vec3 localTo, float seconds);
    Tween MoveX(Transform& t, float worldX, float seconds);
    Tween MoveY(Transform& t, float worldY, float seconds);
    Tween Scale(Transform& t, Vec3 to, float seconds);
    Tween Scale(Transform& t, float uniform, float seconds);
    Tween ScaleX(Transform& t, float to, float seconds);
    Tween ScaleY(Transform& t, float to, float seconds);
    /// Fades the alpha that `owner` keeps at `alpha` (a colour's a, a group's opacity).
    Tween Fade(Component& owner, float* alpha, float to, float seconds);
    /// Nothing moves; the completion step runs after `seconds`, while `owner` lives.
    Tween Delay(Component& owner, float seconds);

    /// Stops every tween of this transform or component, without completing it.
    void Kill(const void* target);
    void KillObject(ObjectId object);
    bool IsTweening(const void* target) const;
    /// True while a scale or fade of this target that ends at zero is still running: the target is
    /// on its way out (a closing popup, a screen fading away).
    bool IsTweeningToZero(const void* target) const;
    size_t ActiveCount() const;

    /// Moves every tween on by its clock's time. With `scaledToo` false (a paused game) the tweens
    /// on the game clock are left exactly as they are, not even counted a frame older.
    void Advance(float dt, float unscaledDt, bool scaledToo = true);

private:
    enum class Kind : uint8_t { Move, MoveLocal, MoveX, MoveY, Scale, ScaleX, ScaleY, Fade, Delay };
    struct Entry {
        uint64_t serial;
        Kind kind;
        Ease ease;
        bool started;
        bool done;
        bool unscaled;
        bool fresh; // made this frame: first advance next frame
        ObjectId object;
        const void* key;
        Transform* transform;
        float* alpha;
        Vec3 from;
        Vec3 to;
        float duration;
        float delay;
        float elapsed;
        uint32_t nextOfKey;    // the next entry of the same key (ChainHeads::kNone ends the chain)
        uint32_t nextOfObject; // the next entry of the same object
    };

    Tween Add(Kind kind, ObjectId object, const void* key, Transform* t, float* alpha, Vec3 to,
              float seconds);
    Entry* Find(size_t index, uint64_t serial);
    Vec3 Read(const Entry& e) const;
    void Write(Entry& e, Vec3 v) const;
    void Link(uint32_t index);
    /// Chains every entry again after the list was compacted.
    void Relink();
    /// True if a running tween of `key` passes `test`.
    template <typename Test> bool AnyRunning(const void* key, Test test) const;

    const ObjectRegistry& objects_;
    std::vector<Entry> entries_;
    // Completion steps beside the entries, index for index: the frame's pass over the entries
    // then reads only what it advances.
    std::vector<Completion> completions_;
    std::vector<size_t> finished_;
    // Chains of the entries of each key and of each object slot; a kill takes its entries out of
    // its chain, they stay (done) in the other one until the list is compacted.
    ChainHeads byKey_;
    std::vector<uint32_t> byObject_;
    uint64_t nextSerial_ = 1;
};

} // namespace bb

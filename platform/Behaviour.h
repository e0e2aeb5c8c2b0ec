// Base of every game class: the hooks the engine calls and the services behaviours use.
//
// Hooks, all on the main thread:
// - Awake: once, when the object first becomes active in the hierarchy (even if this behaviour is
//   disabled). OnEnable: right after, and at every later activation while enabled.
// - Start: before the behaviour's first Update, in the frame's update phase.
// - Update: once per frame while active and enabled. OnDisable: when it stops being active/enabled.
//   A class that does not override Update (or OnGUI) is left out of that pass after its first
//   call, so a volley of thousands of balls costs the pass nothing; an override never calls the
//   base one.
// - OnDestroy: when its object is destroyed; clear class-wide Instance pointers here (HasInstance
//   does it for you, when the object is freed).
// - OnTriggerEnter2D / OnCollisionExit2D: after the physics step that found them.
// - OnGUI: while the immediate-mode overlay is drawn.
//
// Deactivating the object stops its routines; its delayed calls keep their schedule. Destroying it
// drops both, with its tweens.
#pragma once

#include "platform/Assert.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameTime.h"
#include "platform/HasInstance.h"
#include "platform/Invokable.h"
#include "platform/RoutineRunner.h"

namespace bb {

class Collider2D;
class DebugLog;
class Random;
class TweenManager;
struct Collision2D;

class Behaviour : public Component {
public:
    explicit Behaviour(GameObject& owner) : Component(owner) {}
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { updateIsEmpty_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnGUI() { guiIsEmpty_ = true; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const;

    void Invoke(Invokable method, float seconds);
    void CancelInvoke(Invokable method);
    void CancelInvoke();
    bool IsInvoking(Invokable method) const;

    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    const GameTime& Time() const;
    Random& Rng() const;
    DebugLog& Log() const;
    TweenManager& Tweens() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    /// Delayed calls of this behaviour not yet run or cancelled, kept by the Scheduler: a cancel
    /// or query for a behaviour with none answers without reading the queue.
    uint32_t pendingCalls_ = 0;
    // Set by the base Update and OnGUI: the class has none of its own, and the engine drops the
    // behaviour from that pass.
    bool updateIsEmpty_ = false;
    bool guiIsEmpty_ = false;
};

} // namespace bb

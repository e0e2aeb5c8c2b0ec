#include "platform/Behaviour.h"

#include "platform/Engine.h"

namespace bb {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& go = gameObject();
    // On an inactive object only the flag changes; OnEnable then waits for the object to become
    // active.
    if (!go.activeInHierarchy()) return;
    EngineScope running(engine());
    if (enabled && !enabledCalled_) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still gets its
        // matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

void Behaviour::Invoke(Invokable method, float seconds) {
    // A destroyed object lives on only until the end of its frame; a call asked of it then is dropped
    // here rather than kept for an owner that can never run it.
    if (gameObject().destroyed()) return;
    Engine& e = engine();
    e.scheduler().Schedule(this, gameObject().id(), method, e.time().time + static_cast<double>(seconds));
}

void Behaviour::CancelInvoke(Invokable method) {
    engine().scheduler().Cancel(this, method.name);
}
void Behaviour::CancelInvoke() {
    engine().scheduler().CancelAll(this);
}
bool Behaviour::IsInvoking(Invokable method) const {
    return engine().scheduler().IsPending(this, method.name);
}

// A routine refused here is destroyed unstarted with the parameter, which frees its frame, and the
// caller gets a default id.
RoutineId Behaviour::StartCoroutine(Routine routine) {
    // As in the rest of the engine model, an inactive behaviour cannot start routines.
    if (!gameObject().activeInHierarchy()) return {};
    Engine& e = engine();
    EngineScope running(e);
    return e.routines().Start(this, gameObject().id(), std::move(routine), e.time().time, e.time().frameCount,
                              e.inEndOfFrame());
}

void Behaviour::StopCoroutine(RoutineId id) {
    engine().routines().Stop(id);
}
void Behaviour::StopAllCoroutines() {
    engine().routines().StopAll(this);
}

const GameTime& Behaviour::Time() const {
    return engine().time();
}
Random& Behaviour::Rng() const {
    return engine().random();
}
DebugLog& Behaviour::Log() const {
    return engine().log();
}
TweenManager& Behaviour::Tweens() const {
    return engine().tweens();
}

} // namespace bb

#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/Behaviour.h"
#include "platform/Prefetch.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/services/Services.h"

namespace bb {

SingletonSlots& SlotsOf(Engine& engine) {
    return engine.singletons();
}

Engine::Engine(PreferenceStore& prefs, Services& services, uint64_t seed, const Stage& stage)
    : prefs_(prefs), services_(services), stage_(stage), random_(seed), scheduler_(registry_),
      routines_(registry_), tweens_(registry_), eventSystem_(*this),
      physics_(std::make_unique<Physics2D>(stage, registry_)) {
    AddFixedStepper(physics_.get());
    objects_.reserve(1024);
    behaviours_.Reserve(1024);
    updaters_.Reserve(1024);
    overlays_.Reserve(1024);
    dead_.reserve(256);
}

Engine::~Engine() {
    // A scope still naming this engine would make it current after it is gone.
    BB_ASSERT(EngineScope::CountFor(*this) == 0,
              "an engine was destroyed while an EngineScope still names it");
    // Tear down without running game hooks: the world is going away as a whole. What the objects'
    // destructors reach (their Instance slots) is this engine's.
    EngineScope running(*this);
    for (auto& o : objects_)
        o->destroyed_ = true;
    objects_.clear();
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent, bool active) {
    GameObject* go = new (objectArena_.Take()) GameObject(*this, std::move(name));
    objects_.push_back(std::unique_ptr<GameObject, ArenaDelete>(go, ArenaDelete{&objectArena_}));
    go->activeSelf_ = active;
    go->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(go);
    go->activeInHierarchy_ = false;
    go->PropagateActive(parent ? parent->activeInHierarchy_ : true);
    return go;
}

void Engine::RegisterBehaviour(Behaviour* b) {
    behaviours_.Add(b);
    updaters_.Add(b);
    overlays_.Add(b);
}

void Engine::Wake(Behaviour* b) {
    b->awoken_ = true;
    if (!b->started_) ++awaitingStart_;
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    EngineScope running(*this);
    object->SetActive(false);
    GameObject* parent = object->parent_;
    auto& siblings = parent ? parent->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
    DestroyRecursive(object);
    if (!inFrame_) FlushDestroyed();
}

void Engine::DestroyRecursive(GameObject* object) {
    object->destroyed_ = true;
    object->activeInHierarchy_ = false;
    // The behaviours the object had when its destruction began.
    const size_t count = object->behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = object->behaviours_[i];
        if (b->awoken_) {
            if (!b->started_) --awaitingStart_;
            b->OnDestroy();
        }
        routines_.StopAll(b);
        scheduler_.CancelAll(b);
        behaviours_.Remove(b);
        updaters_.Remove(b);
        overlays_.Remove(b);
    }
    tweens_.KillObject(object->id_);
    eventSystem_.Forget(object);
    registry_.Retire(object->id_);
    dead_.push_back(object);
    for (GameObject* child : object->children_)
        DestroyRecursive(child);
}

void Engine::FlushDestroyed() {
    behaviours_.Compact();
    updaters_.Compact();
    overlays_.Compact();
    if (dead_.empty()) return;
    // Every destroyed object is in dead_: free them all in one pass.
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
        objects_.end());
    dead_.clear();
}

GameObject* Engine::Find(const std::string& name) const {
    for (GameObject* root : roots_) {
        if (GameObject* found = root->Find(name)) return found;
    }
    return nullptr;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (scenes_.find(name) == scenes_.end()) {
        log_.Error("Scene not found: " + name);
        return;
    }
    if (inFrame_) {
        pendingScene_ = name;
        sceneLoadRequested_ = true;
        return;
    }
    PerformSceneLoad(name);
}

void Engine::PerformSceneLoad(const std::string& name) {
    EngineScope running(*this);
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_) {
        if (!root->survivesLoad_) doomed.push_back(root);
    }
    bool wasInFrame = inFrame_;
    inFrame_ = true; // defer frees until every hook of the old scene has run
    for (GameObject* root : doomed)
        Destroy(root);
    inFrame_ = wasInFrame;
    FlushDestroyed();
    activeScene_ = name;
    scenes_[name](*this);
}

void Engine::AddFixedStepper(FixedStepper* stepper) {
    fixedSteppers_.push_back(stepper);
}

void Engine::RemoveFixedStepper(FixedStepper* stepper) {
    fixedSteppers_.erase(std::remove(fixedSteppers_.begin(), fixedSteppers_.end(), stepper),
                         fixedSteppers_.end());
}

Vec2 Engine::ScreenSize() const {
    return drawer_ ? drawer_->ScreenSize() : stage_.canvasSize;
}

void Engine::RestoreClock(double time, double unscaledTime, uint64_t frameCount, float fixedAccumulator) {
    time_.time = time;
    time_.unscaledTime = unscaledTime;
    time_.frameCount = frameCount;
    fixedAccumulator_ = fixedAccumulator;
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!paused) resuming_ = true;
    if (AudioOutput* out = services_.audio) out->SetPaused(paused);
}

void Engine::Frame(float unscaledDt) {
    EngineScope running(*this);
    float dt = std::min(std::max(unscaledDt, 0.0f), GameTime::maximumDeltaTime);
    if (paused_) {
        PausedFrame(dt);
        return;
    }
    // However long the pause lasted (a hidden page sends no frames, a minimised window may stall),
    // the game picks up where it stopped, one ordinary frame on.
    if (resuming_) {
        resuming_ = false;
        dt = std::min(dt, lastPlayedDt_);
    }
    lastPlayedDt_ = dt;
    // A time scale above 1 runs whole game frames back to back instead of longer ones: no game frame
    // moves the game on by more than a real frame's length, so at 2x or 4x the volley routine, the
    // delayed calls and the fixed steps meet exactly as they do at 1x and every trajectory is the
    // same, only more of them are run per shown frame. The scale is read once, at the start of the
    // shown frame: a change made during it counts from the next one.
    const int steps = time_.timeScale > 1.0f ? static_cast<int>(std::ceil(time_.timeScale)) : 1;
    const float stepCount = static_cast<float>(steps);
    const float scaled = dt * time_.timeScale / stepCount;
    const float unscaled = dt / stepCount;
    time_.framesPerShow = steps;
    for (int i = 0; i < steps; ++i) {
        const bool shows = i + 1 == steps;
        GameFrame(unscaled, scaled, i == 0, shows);
        if (sceneLoadPerformed_) break;
        // A pause pressed in the first game frame holds the rest of the shown frame too, which
        // still shows what there is.
        if (paused_) {
            if (!shows && drawer_) {
                drawer_->DrawFrame(*this);
                RunOverlay();
            }
            break;
        }
    }
}

void Engine::PausedFrame(float unscaledDt) {
    // Input (the pause screen's buttons), the unscaled tweens, drawing and the overlay; nothing of
    // the game's own clock. The time scale stays as it is for the resume.
    inFrame_ = true;
    sceneLoadPerformed_ = false;
    time_.framesPerShow = 1;
    time_.unscaledDeltaTime = unscaledDt;
    time_.deltaTime = 0.0f;
    time_.unscaledTime += static_cast<double>(unscaledDt);
    eventSystem_.DeliverQueued();
    tweens_.Advance(0.0f, unscaledDt, false);
    if (drawer_) drawer_->DrawFrame(*this);
    RunOverlay();
    inFrame_ = false;
    FlushDestroyed();
    if (sceneLoadRequested_) {
        sceneLoadRequested_ = false;
        PerformSceneLoad(pendingScene_);
        sceneLoadPerformed_ = true;
    }
}

void Engine::GameFrame(float unscaledDt, float scaledDt, bool takesInput, bool shows) {
    inFrame_ = true;
    sceneLoadPerformed_ = false;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = unscaledDt;
    time_.deltaTime = scaledDt;
    time_.unscaledTime += static_cast<double>(unscaledDt);
    time_.playedUnscaledTime += static_cast<double>(unscaledDt);
    time_.time += static_cast<double>(time_.deltaTime);

    // 1. Input, once per shown frame, as a window delivers it.
    if (takesInput) eventSystem_.DeliverQueued();

    // 2. Fixed steps.
    fixedAccumulator_ += time_.deltaTime;
    while (fixedAccumulator_ >= GameTime::fixedDeltaTime - 1e-6f) {
        fixedAccumulator_ -= GameTime::fixedDeltaTime;
        for (size_t i = 0; i < fixedSteppers_.size(); ++i)
            fixedSteppers_[i]->FixedStep(GameTime::fixedDeltaTime);
    }
    if (fixedAccumulator_ < 0.0f) fixedAccumulator_ = 0.0f;

    // 3. Start, then Update.
    RunStartsAndUpdates();

    // 4. Delayed calls, then routines.
    scheduler_.RunDue(time_.time);
    routines_.ResumeDue(time_.time, time_.frameCount);

    // 5. Tweens.
    tweens_.Advance(time_.deltaTime, time_.unscaledDeltaTime);

    // 6. Drawing: the last game frame of a shown frame, or the one before a scene load.
    const bool draws = shows || sceneLoadRequested_;
    if (draws && drawer_) drawer_->DrawFrame(*this);

    // 7. End of frame.
    inEndOfFrame_ = true;
    routines_.ResumeEndOfFrame(time_.time, time_.frameCount);
    inEndOfFrame_ = false;

    // 8. Overlay.
    if (draws) RunOverlay();

    // 9. Cleanup and scene load.
    inFrame_ = false;
    FlushDestroyed();
    if (sceneLoadRequested_) {
        sceneLoadRequested_ = false;
        PerformSceneLoad(pendingScene_);
        sceneLoadPerformed_ = true;
    }
}

void Engine::RunStartsAndUpdates() {
    // Behaviours added during this phase wait for the next frame.
    const size_t count = behaviours_.size();
    const size_t updating = updaters_.size();
    for (size_t i = 0; i < count && awaitingStart_ > 0; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->awoken_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            --awaitingStart_;
            b->Start();
        }
    }
    for (size_t i = 0; i < updating; ++i) {
        // A behaviour and its object are read in turn, each a cache miss when there are thousands:
        // ask for the behaviour a few ahead, and for the object of the one after that.
        if (i + kPrefetchAhead * 2 < updating) Prefetch(updaters_[i + kPrefetchAhead * 2]);
        if (i + kPrefetchAhead < updating)
            if (const Behaviour* next = updaters_[i + kPrefetchAhead]) Prefetch(&next->gameObject());
        Behaviour* b = updaters_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) {
            b->Update();
            if (b->updateIsEmpty_) updaters_.Drop(i);
        }
    }
}

void Engine::RunOverlay() {
    if (!drawer_) return;
    const size_t count = overlays_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = overlays_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) {
            b->OnGUI();
            if (b->guiIsEmpty_) overlays_.Drop(i);
        }
    }
}

} // namespace bb

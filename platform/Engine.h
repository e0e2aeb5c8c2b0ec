// The world the game runs in: every scene object, the clock, the frame loop and the services that
// behaviours use (delayed calls, routines, tweens, random, log, preferences, pointer input).
//
// Frame order, fixed (per game frame; a shown frame at a time scale above 1 runs several):
//   1. input events and pointer handlers (the first game frame of a shown frame)
//   2. fixed steps (physics, then the trigger and contact events collected during the step)
//   3. Start, then Update
//   4. due delayed calls, then routines
//   5. tweens and their completion steps
//   6. drawing of the world, then the interface (frame hooks; the last game frame only)
//   7. end-of-frame routines
//   8. immediate-mode overlay (OnGUI; the last game frame only)
//   9. destruction of the objects destroyed during the frame; a requested scene load
//
// A paused engine (SetPaused) still takes input, draws and runs the tweens on the unscaled clock
// (the pause screen's own animations), but runs no fixed steps, Start or Update, delayed calls,
// routines or game tweens: its game clock and frame count stand still, and the sound device is
// paused with it. A pause taken inside a game frame (a button) holds the rest of its shown frame.
// The first shown frame after a resume moves the game on by no more than the last frame played
// before the pause, never by the time spent paused.
//
// Main thread only. Objects are destroyed at the end of the frame, but the moment Destroy is called
// they count as dead: their delayed calls, routines and tweens are dropped and handles go null.
//
// An engine owns all of its game's state: its objects and their ids (ObjectRegistry), the scene
// singletons' Instance slots (SingletonSlots) and the registered scenes with their options. Nothing
// of a game is process-wide, so several engines run side by side in one process; each makes itself
// current (EngineScope) around whatever it runs, and class-wide Instance pointers read the current
// one's slots.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/BehaviourList.h"
#include "platform/Color.h"
#include "platform/DebugLog.h"
#include "platform/EngineScope.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "platform/ObjectArena.h"
#include "platform/ObjectRegistry.h"
#include "platform/Random.h"
#include "platform/Rect.h"
#include "platform/RoutineRunner.h"
#include "platform/Scheduler.h"
#include "platform/SingletonSlots.h"
#include "platform/Stage.h"
#include "platform/TweenManager.h"
#include "platform/ui/EventSystem.h"

namespace bb {

class Physics2D;
class PreferenceStore;
struct Services;

/// Something stepped at the fixed rate: the physics world.
class FixedStepper {
public:
    virtual ~FixedStepper() = default;
    virtual void FixedStep(float dt) = 0;
};

/// Something that draws the frame (window or off-screen backend).
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual void DrawFrame(Engine& engine) = 0;
    /// The immediate-mode overlay; OnGUI hooks draw through the drawer's label call.
    virtual void DrawOverlayLabel(Rect screenRect, const std::string& text, int fontPixels, Color color) = 0;
    virtual Vec2 ScreenSize() const = 0;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    /// `stage` comes from the scene that owns the game's numbers: canvas, camera and physics area.
    Engine(PreferenceStore& prefs, Services& services, uint64_t seed, const Stage& stage);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Objects ------------------------------------------------------------------------------------
    /// A new object, child of `parent` (or a root). Created active unless `active` is false; an
    /// active object becomes active in the hierarchy when its parent is.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, bool active = true);
    /// Deactivates, calls OnDestroy and marks the object and its children dead at once; memory goes at
    /// the end of the frame.
    void Destroy(GameObject* object);
    /// First live object with this name, roots first then depth first, or null.
    GameObject* Find(const std::string& name) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Scenes -------------------------------------------------------------------------------------
    void RegisterScene(const std::string& name, SceneBuilder builder);
    /// Destroys every object not marked to survive and builds the scene anew. Inside a frame the load
    /// happens at the end of the frame; outside, at once. An unknown name logs and does nothing.
    void LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }

    // Frames -------------------------------------------------------------------------------------
    /// Runs one shown frame whose real length is `unscaledDt` seconds: one game frame, or, while the
    /// time scale is above 1, as many game frames as the scale rounded up (see GameTime).
    void Frame(float unscaledDt);
    bool inFrame() const { return inFrame_; }

    /// Stops or restarts the game's clock (see the top of this file). The time scale is kept, so
    /// fast forward is still on after a resume. Setting the state it already has does nothing.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Random& random() { return random_; }
    DebugLog& log() { return log_; }
    TweenManager& tweens() { return tweens_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    EventSystem& eventSystem() { return eventSystem_; }
    PreferenceStore& prefs() { return prefs_; }
    Services& services() { return services_; }
    const Stage& stage() const { return stage_; }
    Physics2D& physics() { return *physics_; }
    /// The ids of this engine's objects; an id is alive only here.
    ObjectRegistry& registry() { return registry_; }
    const ObjectRegistry& registry() const { return registry_; }
    /// The Instance slots of this engine's scene singletons.
    SingletonSlots& singletons() { return singletons_; }

    void AddFixedStepper(FixedStepper* stepper);
    void RemoveFixedStepper(FixedStepper* stepper);
    void SetDrawer(FrameDrawer* drawer) { drawer_ = drawer; }
    FrameDrawer* drawer() const { return drawer_; }
    /// The screen in pixels; without a drawer, the stage's canvas size.
    Vec2 ScreenSize() const;

    /// Seconds of physics time not yet stepped.
    float fixedAccumulator() const { return fixedAccumulator_; }
    /// Sets the clock between frames, as another game's clock stood (a kept run comes back): the
    /// game and real time, the frame count and the physics time not yet stepped. Delayed calls and
    /// routines wait on absolute times, so a run picked up on the clock it was left on meets them on
    /// the same frames.
    void RestoreClock(double time, double unscaledTime, uint64_t frameCount, float fixedAccumulator);
    bool inEndOfFrame() const { return inEndOfFrame_; }

private:
    friend class GameObject;
    friend class Behaviour;

    void GameFrame(float unscaledDt, float scaledDt, bool takesInput, bool shows);
    void PausedFrame(float unscaledDt);
    void RegisterBehaviour(Behaviour* b);
    /// Marks the behaviour awake, counted until its Start runs.
    void Wake(Behaviour* b);
    void RunStartsAndUpdates();
    void RunOverlay();
    void FlushDestroyed();
    void PerformSceneLoad(const std::string& name);
    void DestroyRecursive(GameObject* object);

    PreferenceStore& prefs_;
    Services& services_;
    Stage stage_;
    GameTime time_;
    Random random_;
    DebugLog log_;
    ObjectRegistry registry_;
    SingletonSlots singletons_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    TweenManager tweens_;
    EventSystem eventSystem_;

    /// Ends an object made in the arena and hands its block back.
    struct ArenaDelete {
        ObjectArena* arena;
        void operator()(GameObject* object) const {
            object->~GameObject();
            arena->Give(object);
        }
    };

    std::unique_ptr<Physics2D> physics_;
    // The objects lie side by side in the arena, in the order they were made: the frame's passes
    // over a pool's thousands of balls read neighbouring memory. Declared before them: outlives them.
    ObjectArena objectArena_{sizeof(GameObject), alignof(GameObject), 256};
    std::vector<std::unique_ptr<GameObject, ArenaDelete>> objects_;
    std::vector<GameObject*> roots_;
    BehaviourList behaviours_; // every behaviour, in creation order (the start pass)
    // The same, less those whose class has no Update or OnGUI of its own: the update and overlay
    // passes read only behaviours that do something there.
    BehaviourList updaters_;
    BehaviourList overlays_;
    // Behaviours awake whose Start has not run: while there are none (a volley's thousands of balls
    // all started), the start pass over every behaviour is skipped.
    size_t awaitingStart_ = 0;
    std::vector<GameObject*> dead_;

    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool sceneLoadRequested_ = false;
    /// The last game frame ended in a scene load: the rest of the shown frame is dropped.
    bool sceneLoadPerformed_ = false;

    std::vector<FixedStepper*> fixedSteppers_;
    FrameDrawer* drawer_ = nullptr;
    float fixedAccumulator_ = 0.0f;
    bool inFrame_ = false;
    bool inEndOfFrame_ = false;
    bool paused_ = false;
    /// The next shown frame is the first after a resume: it lasts no longer than lastPlayedDt_.
    bool resuming_ = false;
    /// Real seconds of the last shown frame played unpaused.
    float lastPlayedDt_ = GameTime::fixedDeltaTime;
};

} // namespace bb

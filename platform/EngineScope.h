// Which engine the code on this thread is running for: the engine of the innermost live scope.
//
// Class-wide Instance pointers (HasInstance<T>) read the slots of this engine, so the same game code
// reaches its own game's managers whichever of several engines in the process runs it. The engine
// opens a scope around everything it runs (frames, activation and its hooks, routines started from
// outside, destruction, scene loads, its own teardown); a service adapter opens one around a
// callback it receives; what drives a game from outside (a runner, a test harness) opens one while it
// reads the game between frames.
//
// Scopes live on the stack of the thread that opens them and may end in any order. An engine must
// outlive every scope naming it (a checking build stops the engine's destruction otherwise). Other
// threads have no current engine: game code runs on the main thread only.
#pragma once

namespace bb {

class Engine;
class SingletonSlots;

class EngineScope {
public:
    explicit EngineScope(Engine& engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    /// The engine of the innermost live scope on this thread, or null.
    static Engine* Current();
    /// Its singleton slots, or null.
    static SingletonSlots* CurrentSlots();
    /// How many live scopes on this thread name `engine`.
    static int CountFor(const Engine& engine);

private:
    Engine& engine_;
    EngineScope* below_;
    EngineScope* above_ = nullptr;
};

} // namespace bb

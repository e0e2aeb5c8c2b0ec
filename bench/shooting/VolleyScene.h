// The real "Game" scene in the middle of a big volley, for the frame benchmarks: a full field of
// boxes that do not break and `balls` balls of every kind kept in flight, so bombs blast and lasers
// fire beams on every frame.
#pragma once

#include <vector>

#include "platform/Engine.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/Services.h"
#include "scene/SceneLayout.h"

namespace bb {
class ObjectPool;
}

namespace bb::bench {

class VolleyScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit VolleyScene(int balls);
    /// Sends balls back out until `balls` are in flight again.
    void TopUp();
    /// `frames` frames, then a few spare balls of every kind: a kind's pool grows whenever it has
    /// more balls out than ever before, which a long measurement still meets now and then by chance.
    void WarmUp(int frames);
    /// One frame of the game: a top-up, then the engine's frame (drawn when a drawer is set).
    void Frame();
    Engine& engine() { return engine_; }
    Services& services() { return services_; }

private:
    void FillField();

    MemoryPreferenceStore prefs_;
    Services services_;
    Engine engine_{prefs_, services_, 1, layout::kStage};
    /// The scene's game is the current one while it lives: the benchmark reaches its managers.
    EngineScope current_{engine_};
    int target_;
    std::vector<ObjectPool*> pools_;
    int next_ = 0;
};

} // namespace bb::bench

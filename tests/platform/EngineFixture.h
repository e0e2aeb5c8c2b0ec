// A bare engine with no scene, for the engine's own tests. It is laid out on the game's stage, so
// the engine's tests speak in the game's canvas and world units. It is the current engine while the
// fixture lives.
#pragma once

#include <cstdint>

#include "platform/Engine.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/Services.h"
#include "scene/SceneLayout.h"

namespace bb::test {

struct EngineFixture {
    MemoryPreferenceStore prefs;
    Services services;
    Engine engine{prefs, services, 7, layout::kStage};
    EngineScope current{engine};

    static constexpr float kFrame = 1.0f / 60.0f;
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
};

} // namespace bb::test

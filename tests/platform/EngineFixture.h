// A bare engine with no scene, for the engine's own tests. It is laid out on the game's stage, so
// the engine's tests speak in the game's canvas and world units. It is the current engine while the
// fixture lives.
#pragma once

#include <cstdint>
#include <string>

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

/// Counts the engine's fixed steps: the physics' clock.
struct StepCounter : FixedStepper {
    int steps = 0;
    void FixedStep(float) override { ++steps; }
};

/// Counts the frames the engine draws, on a screen of the stage's size.
struct DrawCounter : FrameDrawer {
    int draws = 0;
    void DrawFrame(Engine&) override { ++draws; }
    void DrawOverlayLabel(Rect, const std::string&, int, Color) override {}
    Vec2 ScreenSize() const override { return {540.0f, 960.0f}; }
};

/// The bare engine with its fixed steps and its drawn frames counted.
struct CountingEngineFixture : EngineFixture {
    StepCounter steps;
    DrawCounter drawer;
    CountingEngineFixture() {
        engine.AddFixedStepper(&steps);
        engine.SetDrawer(&drawer);
    }
    ~CountingEngineFixture() { engine.SetDrawer(nullptr); }
    CountingEngineFixture(const CountingEngineFixture&) = delete;
    CountingEngineFixture& operator=(const CountingEngineFixture&) = delete;
};

} // namespace bb::test

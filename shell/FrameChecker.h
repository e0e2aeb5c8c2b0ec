// Frame-time overlay: the smoothed real frame time and the frame rate, top left, drawn in the
// immediate-mode overlay. Survives a reload of the scene. Hidden unless asked for (--show-fps, F2):
// it sits over the banner in the player's corner. Hidden, it still keeps its average, so it reads
// true the moment it is shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Behaviour.h"

namespace bb {

class FrameChecker : public Behaviour {
public:
    explicit FrameChecker(GameObject& owner) : Behaviour(owner) { label_.reserve(64); }

    /// Divisor of the screen height for the font size; 0 means 50.
    int32_t fFont_Size = 0;
    float Red = 1.0f;
    float Green = 1.0f;
    float Blue = 1.0f;
    /// Smoothed frame time in seconds; 0 at start.
    float deltaTime = 0.0f;
    /// Drawn only while set.
    bool isShown = false;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    /// "{0:0.0} ms ({1:0.} fps)" for a smoothed frame time, into `out` (reusing its memory).
    static void FormatLabel(float smoothedSeconds, std::string& out);
    /// The font size for a screen this many pixels high: (2 x height) / fFont_Size, whole pixels.
    int FontPixels(int screenHeight) const;

private:
    std::string label_;
};

} // namespace bb

// Draws the frame's DrawList (collected by SceneDrawer) into an off-screen surface with our own
// blitter (SoftwareBlitter; in bands on a few threads for big surfaces, BandedBlitter): headless screenshots
// and a window without a GPU use this surface; a window with one gives the same list to its GpuRenderer and
// leaves the surface alone (`rasterise` false). Labels are painted with the DejaVu fonts (TtfLabelPainter).
//
// Read pixels only after Flush (or SavePng).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/BandedBlitter.h"
#include "platform/render/SceneDrawer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace bb {

class SoftwareRenderer : public SceneDrawer {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    /// Lays the frame out on `stage` (the engine's, Engine::stage); fonts come from `resourceRoot`.
    SoftwareRenderer(const ArtLibrary& art, const Stage& stage, std::string resourceRoot, DebugLog& log);
    ~SoftwareRenderer() override;

    /// Makes the surface `width` x `height` pixels (at least 1 x 1). False, with a log line, when
    /// the surface cannot be made.
    bool Resize(int width, int height);

    /// Draws the collected list into the surface (once per frame); call before reading the pixels.
    void Flush();
    /// Writes the last frame as PNG; false with `error` set when it cannot.
    bool SavePng(const std::string& path, std::string& error);
    SDL_Surface* surface() const { return surface_; }
    /// One pixel of the last frame as 0xAARRGGBB (after Flush); 0 outside the surface.
    uint32_t PixelAt(int x, int y) const;
    /// False when another backend draws the list: Flush then leaves the surface as it is.
    bool rasterise = true;

private:
    BandedBlitter blitter_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* debugRenderer_ = nullptr; // the physics view's lines only
};

} // namespace bb

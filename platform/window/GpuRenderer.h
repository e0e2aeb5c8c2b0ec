// Draws a DrawList with SDL's accelerated renderer: every picture becomes a texture once (again only
// when its version changes), and the items are drawn in order with the same tint, blend, clip and
// turn as the software blitter, so the two pictures differ only by rounding and filtering.
//
// Textures of pictures no frame has drawn for a while are dropped. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace bb {

class DrawList;
struct Picture;

class GpuRenderer {
public:
    /// Draws with `renderer`, which the caller owns and keeps alive longer than this object.
    explicit GpuRenderer(SDL_Renderer* renderer);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    /// Draws the whole list into the renderer's target (not presented).
    void Draw(const DrawList& list);
    /// Reads the target back as 0xAARRGGBB rows, for comparing pictures; false when it cannot.
    bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height);
    /// Textures alive now.
    size_t textures() const { return textures_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        uint64_t lastFrame = 0;
    };
    SDL_Texture* TextureOf(const Picture& picture);
    void Sweep();

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> textures_;
    std::vector<uint64_t> stale_;
    uint64_t frame_ = 0;
};

} // namespace bb

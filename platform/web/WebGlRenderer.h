// Draws a DrawList with WebGL, as GpuRenderer draws it with SDL's renderer: every picture becomes a
// texture once (again only when its version changes), and the items go in order with the same
// tint, blend, clip and turn as the software blitter. The tint is the vertex colour, so a frame is
// one vertex buffer handed to the browser with a short list of runs (one per texture, clip and
// blend), not a call per item.
//
// Textures of pictures no frame has drawn for a while are dropped, and all of them when the browser
// took the context away and gave it back. Main thread only. A warmed-up
// frame allocates nothing: the vertex and run buffers keep their capacity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bb {

class DrawList;
struct Picture;

class WebGlRenderer {
public:
    /// True when the page's canvas gives a WebGL context; without one the page says so and stops.
    static bool Available();

    WebGlRenderer();
    ~WebGlRenderer();
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    /// Draws the whole list over a drawing buffer of `width` x `height` pixels.
    void Draw(const DrawList& list, int width, int height);
    size_t textures() const { return textures_.size(); }

    /// The layouts the browser side reads (webgl.js): 20 bytes a vertex, 8 words a run.
    struct Vertex {
        float x, y, u, v;
        uint32_t rgba; // bytes r, g, b, a in memory
    };
    struct Run {
        int32_t texture; // picture id's texture; 0 the white one
        int32_t first;
        int32_t count;
        int32_t blend;                      // 0 copied (opaque), 1 blended
        int32_t clipX, clipY, clipW, clipH; // clipW < 0: the whole buffer
    };

private:
    struct Entry {
        int32_t texture = 0;
        uint32_t version = 0;
        uint64_t lastFrame = 0;
    };
    int32_t TextureOf(const Picture& picture);
    void Quad(int32_t texture, bool blend, const float (&x)[4], const float (&y)[4], float u0, float v0,
              float u1, float v1, uint32_t rgba);
    void Sweep();

    std::unordered_map<uint64_t, Entry> textures_;
    std::vector<uint64_t> stale_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    int32_t clip_[4] = {0, 0, -1, -1};
    int32_t nextTexture_ = 1;
    int generation_ = 0;
    uint64_t frame_ = 0;
};

} // namespace bb

#include "platform/web/WebGlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"

// webgl.js
extern "C" {
int bb_gl_available();
int bb_gl_generation();
void bb_gl_upload(int texture, const void* rgba, int width, int height);
void bb_gl_delete(int texture);
void bb_gl_draw(const void* vertices, int vertexCount, const void* runs, int runCount, int width, int height);
}

namespace bb {

namespace {
// Frames a texture may go undrawn before it is dropped (a label that changed, a closed popup).
constexpr uint64_t kKeepFrames = 300;

/// Whole pixels, cut as the blitter cuts them: a picture copied at its own size lands on the
/// pixel grid (sharp, not filtered across two pixels) and the two backends cover the same pixels.
/// Fills are at least `least` pixels wide and high, as the blitter's.
DrawRect Whole(const DrawRect& d, int least) {
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    const int w = std::max(static_cast<int>(d.w), least), h = std::max(static_cast<int>(d.h), least);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

uint32_t Pack(DrawTint t, bool opaque) {
    const uint32_t a = opaque ? 255u : t.a;
    return static_cast<uint32_t>(t.r) | (static_cast<uint32_t>(t.g) << 8) |
           (static_cast<uint32_t>(t.b) << 16) | (a << 24);
}
} // namespace

bool WebGlRenderer::Available() {
    return bb_gl_available() != 0;
}

WebGlRenderer::WebGlRenderer() {
    textures_.reserve(1024);
    stale_.reserve(256);
    vertices_.reserve(6 * 4096);
    runs_.reserve(512);
}

WebGlRenderer::~WebGlRenderer() {
    for (auto& [id, e] : textures_)
        bb_gl_delete(e.texture);
}

int32_t WebGlRenderer::TextureOf(const Picture& p) {
    Entry& e = textures_[p.id];
    if (e.texture == 0 || e.version != p.version) {
        if (e.texture == 0) e.texture = nextTexture_++;
        // Ours are 0xAARRGGBB words, bytes b, g, r, a in memory: uploaded as they are, as if they
        // were r, g, b, a, and the shader swaps red and blue back when it samples them.
        bb_gl_upload(e.texture, p.image.pixels.data(), p.image.width, p.image.height);
        e.version = p.version;
    }
    e.lastFrame = frame_;
    return e.texture;
}

void WebGlRenderer::Quad(int32_t texture, bool blend, const float (&x)[4], const float (&y)[4], float u0,
                         float v0, float u1, float v1, uint32_t rgba) {
    const int32_t b = blend ? 1 : 0;
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != b ||
        std::memcmp(&runs_.back().clipX, clip_, sizeof clip_) != 0) {
        runs_.push_back(
            {texture, static_cast<int32_t>(vertices_.size()), 0, b, clip_[0], clip_[1], clip_[2], clip_[3]});
    }
    // Corners 0 top left, 1 top right, 2 bottom right, 3 bottom left: two triangles.
    const float u[4] = {u0, u1, u1, u0};
    const float v[4] = {v0, v0, v1, v1};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder)
        vertices_.push_back({x[i], y[i], u[i], v[i], rgba});
    runs_.back().count += 6;
}

void WebGlRenderer::Draw(const DrawList& list, int width, int height) {
    ++frame_;
    // A context given back after a loss has none of our textures: every picture goes up again.
    const int generation = bb_gl_generation();
    if (generation != generation_) {
        generation_ = generation;
        textures_.clear();
    }
    vertices_.clear();
    runs_.clear();
    clip_[0] = clip_[1] = 0;
    clip_[2] = clip_[3] = -1;
    for (const DrawItem& item : list.items()) {
        const DrawRect& d = item.dst;
        switch (item.op) {
        case DrawOp::Clip:
            clip_[0] = static_cast<int32_t>(d.x);
            clip_[1] = static_cast<int32_t>(d.y);
            clip_[2] = d.w < 0.0f ? -1 : static_cast<int32_t>(d.w);
            clip_[3] = d.w < 0.0f ? -1 : static_cast<int32_t>(d.h);
            break;
        case DrawOp::Fill: {
            const DrawRect r = Whole(d, 1);
            const float x[4] = {r.x, r.x + r.w, r.x + r.w, r.x};
            const float y[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
            Quad(0, item.tint.a != 255, x, y, 0.0f, 0.0f, 1.0f, 1.0f, Pack(item.tint, false));
            break;
        }
        case DrawOp::Sprite:
        case DrawOp::Label: {
            const Picture& p = *item.picture;
            if (p.image.width <= 0 || p.image.height <= 0) break;
            const int32_t texture = TextureOf(p);
            const float pw = static_cast<float>(p.image.width), ph = static_cast<float>(p.image.height);
            float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
            if (item.sw > 0) {
                u0 = static_cast<float>(item.sx) / pw;
                v0 = static_cast<float>(item.sy) / ph;
                u1 = static_cast<float>(item.sx + item.sw) / pw;
                v1 = static_cast<float>(item.sy + item.sh) / ph;
            }
            const bool turned = std::fabs(item.angle) >= 0.01f;
            const DrawRect r = turned ? d : Whole(d, 0);
            float x[4] = {r.x, r.x + r.w, r.x + r.w, r.x};
            float y[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
            if (turned) {
                // Clockwise on the screen (y down) about the rectangle's centre.
                const float a = item.angle * 3.14159265f / 180.0f;
                const float c = std::cos(a), s = std::sin(a);
                const float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
                for (int i = 0; i < 4; ++i) {
                    const float dx = x[i] - cx, dy = y[i] - cy;
                    x[i] = cx + dx * c - dy * s;
                    y[i] = cy + dx * s + dy * c;
                }
            }
            Quad(texture, !item.opaque, x, y, u0, v0, u1, v1, Pack(item.tint, item.opaque));
            break;
        }
        }
    }
    bb_gl_draw(vertices_.data(), static_cast<int>(vertices_.size()), runs_.data(),
               static_cast<int>(runs_.size()), width, height);
    if (frame_ % 60 == 0) Sweep();
}

void WebGlRenderer::Sweep() {
    stale_.clear();
    for (auto& [id, e] : textures_) {
        if (frame_ - e.lastFrame > kKeepFrames) stale_.push_back(id);
    }
    for (uint64_t id : stale_) {
        bb_gl_delete(textures_[id].texture);
        textures_.erase(id);
    }
}

} // namespace bb

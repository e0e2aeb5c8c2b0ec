/*
 * Draw turns the list's items, in order, into SDL renderer calls, and TextureOf supplies the
 * cached texture for a picture's id. Each Draw advances a frame counter that TextureOf stamps on
 * the entries it hands out. Every 60th frame Sweep compares those stamps with the counter and
 * destroys textures that have gone undrawn too long.
 */
#include "platform/window/GpuRenderer.h"

#include <SDL.h>

#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"

namespace bb {

namespace {
// Frames a texture may go undrawn before it is dropped (a label that changed, a closed popup).
constexpr uint64_t kKeepFrames = 300;
} // namespace

GpuRenderer::GpuRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    textures_.reserve(1024);
    stale_.reserve(256);
}

GpuRenderer::~GpuRenderer() {
    for (auto& [id, e] : textures_)
        SDL_DestroyTexture(e.texture);
}

SDL_Texture* GpuRenderer::TextureOf(const Picture& p) {
    Entry& e = textures_[p.id];
    // A changed picture gets a new texture instead of an update in place, so its size may change
    // too.
    if (e.texture && e.version != p.version) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    // If creation fails the entry keeps a null texture: the item is skipped and the next draw
    // tries again.
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      p.image.width, p.image.height);
        if (e.texture) {
            // The pitch is in bytes, 4 per pixel, so the picture's rows must lie back to back
            // without padding.
            SDL_UpdateTexture(e.texture, nullptr, p.image.pixels.data(), p.image.width * 4);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
        e.version = p.version;
    }
    e.lastFrame = frame_;
    return e.texture;
}

void GpuRenderer::Draw(const DrawList& list) {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawItem& item : list.items()) {
        switch (item.op) {
        case DrawOp::Clip:
            if (item.dst.w < 0.0f) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                // The casts cut fractions toward zero: 10.9 becomes 10.
                SDL_Rect r{static_cast<int>(item.dst.x), static_cast<int>(item.dst.y),
                           static_cast<int>(item.dst.w), static_cast<int>(item.dst.h)};
                SDL_RenderSetClipRect(renderer_, &r);
            }
            break;
        case DrawOp::Fill: {
            SDL_SetRenderDrawBlendMode(renderer_,
                                       item.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
            SDL_FRect r{item.dst.x, item.dst.y, item.dst.w, item.dst.h};
            SDL_RenderFillRectF(renderer_, &r);
            break;
        }
        case DrawOp::Sprite:
        case DrawOp::Label: {
            SDL_Texture* t = TextureOf(*item.picture);
            if (!t) break;
            // Blend and tint stay on the texture between draws, and several items may share one
            // texture, so they are set for each item.
            SDL_SetTextureBlendMode(t, item.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, item.tint.r, item.tint.g, item.tint.b);
            SDL_SetTextureAlphaMod(t, item.opaque ? 255 : item.tint.a);
            SDL_Rect src{item.sx, item.sy, item.sw, item.sh};
            SDL_FRect dst{item.dst.x, item.dst.y, item.dst.w, item.dst.h};
            // A source width of 0 or less draws the whole picture. The null centre turns it about
            // the middle of dst.
            SDL_RenderCopyExF(renderer_, t, item.sw > 0 ? &src : nullptr, &dst,
                              static_cast<double>(item.angle), nullptr, SDL_FLIP_NONE);
            break;
        }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 60 == 0) Sweep();
}

void GpuRenderer::Sweep() {
    stale_.clear();
    for (auto& [id, e] : textures_) {
        // A texture last drawn in frame 100 survives the sweep at 360 (260 frames) and goes at 420
        // (320 frames).
        if (frame_ - e.lastFrame > kKeepFrames) stale_.push_back(id);
    }
    // Erasing inside the loop above would invalidate its iterator, hence the separate list of ids.
    for (uint64_t id : stale_) {
        SDL_DestroyTexture(textures_[id].texture);
        textures_.erase(id);
    }
}

bool GpuRenderer::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    // When this read fails, `pixels` has already been resized and zeroed.
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

} // namespace bb

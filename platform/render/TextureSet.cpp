/*
 * Turns painted art into SDL textures sized for the current screen and hands them out by sprite or
 * by disc radius. Rebuild empties both stores, then paints the sprites at once, while discs wait
 * until Disc asks for them. Get answers from the map and falls back to a search by name. Until
 * Rebuild has been given a renderer, both lookups yield null.
 */
#include "platform/render/TextureSet.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Assert.h"
#include "platform/DebugLog.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ShapeRaster.h"

namespace bb {

TextureSet::~TextureSet() {
    Clear();
}

void TextureSet::Clear() {
    for (auto& [sprite, texture] : bySprite_) {
        if (texture) SDL_DestroyTexture(texture);
    }
    bySprite_.clear();
    for (SDL_Texture* t : discs_) {
        if (t) SDL_DestroyTexture(t);
    }
    // The index is the radius, so 256 needs 257 slots and slot 0 stays unused. Disc indexes
    // without a size check and relies on Rebuild having come through here.
    discs_.assign(257, nullptr);
}

SDL_Texture* TextureSet::Upload(const RgbaImage& image) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void TextureSet::Rebuild(SDL_Renderer* renderer, const Viewport& viewport) {
    Clear();
    renderer_ = renderer;
    if (!renderer_) return;
    for (const ArtLibrary::Entry& e : art_.entries()) {
        float scale = e.space == ArtSpace::World ? viewport.pixelsPerUnit : viewport.canvasScale;
        // At 100 pixels per unit a width of 1.5 gives 150 pixels, while 30 units would give 3000
        // and stop at 2048. Each side is clamped alone, so the proportions change at the limits.
        int w = std::clamp(static_cast<int>(std::lround(e.sprite->size.x * scale)), 2, 2048);
        int h = std::clamp(static_cast<int>(std::lround(e.sprite->size.y * scale)), 2, 2048);
        RgbaImage image(w, h);
        e.paint(image);
        bySprite_[e.sprite] = Upload(image);
    }
}

SDL_Texture* TextureSet::Get(const Sprite* sprite) {
    if (!sprite) return nullptr;
    auto it = bySprite_.find(sprite);
    if (it != bySprite_.end()) return it->second;
    // A sprite object the scene made at run time: look its art up by name once.
    for (const ArtLibrary::Entry& e : art_.entries()) {
        if (e.sprite->name == sprite->name) {
            auto known = bySprite_.find(e.sprite);
            SDL_Texture* t = known != bySprite_.end() ? known->second : nullptr;
            bySprite_[sprite] = t;
            return t;
        }
    }
    // Remembered, so the line comes once per sprite and not once per frame.
    bySprite_[sprite] = nullptr;
    log_.Error("No art for sprite : " + sprite->name);
    BB_ASSERT(false, "a sprite names art the library does not have");
    return nullptr;
}

SDL_Texture* TextureSet::Disc(int radius) {
    if (!renderer_) return nullptr;
    radius = std::clamp(radius, 1, 256);
    SDL_Texture*& slot = discs_[static_cast<size_t>(radius)];
    // A failed upload leaves the slot null, so the next call tries again.
    if (!slot) {
        RgbaImage image(radius * 2, radius * 2);
        float r = static_cast<float>(radius);
        ShapeRaster(image).Circle({r, r}, r, Color::White());
        slot = Upload(image);
    }
    return slot;
}

} // namespace bb

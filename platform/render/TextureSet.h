// The art as textures of one renderer: every sprite of the ArtLibrary painted at its screen size,
// plus anti-aliased discs by whole-pixel radius for rounded corners and particles.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/render/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bb {

class ArtLibrary;
class DebugLog;
struct RgbaImage;
struct Sprite;

class TextureSet {
public:
    TextureSet(const ArtLibrary& art, DebugLog& log) : art_(art), log_(log) {}
    ~TextureSet();
    TextureSet(const TextureSet&) = delete;
    TextureSet& operator=(const TextureSet&) = delete;

    /// Paints every sprite for this renderer and screen; drops what was made for the last one.
    void Rebuild(SDL_Renderer* renderer, const Viewport& viewport);
    /// The texture of a sprite, or null when the library has no art of that name. An unknown name
    /// is logged once per sprite ("No art for sprite : " and the name), in every build: the sprite
    /// is then drawn as a flat block, and a misspelt name would otherwise pass unseen.
    SDL_Texture* Get(const Sprite* sprite);
    /// A white disc of `radius` pixels (1..256), made on first use.
    SDL_Texture* Disc(int radius);

private:
    SDL_Texture* Upload(const RgbaImage& image);
    void Clear();

    const ArtLibrary& art_;
    DebugLog& log_;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<const Sprite*, SDL_Texture*> bySprite_;
    std::vector<SDL_Texture*> discs_;
};

} // namespace bb

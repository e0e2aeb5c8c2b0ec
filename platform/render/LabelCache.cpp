#include "platform/render/LabelCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/GameObject.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Text.h"

namespace bb {

LabelCache::~LabelCache() {
    Reset(nullptr);
}

void LabelCache::Free(Label& label) {
    if (label.texture) SDL_DestroyTexture(label.texture);
    label = Label{};
}

void LabelCache::Reset(SDL_Renderer* renderer) {
    for (auto& [key, e] : entries_)
        Free(e.label);
    entries_.clear();
    for (OverlayEntry& o : overlay_)
        Free(o.label);
    overlay_.clear();
    renderer_ = renderer;
}

LabelCache::Label LabelCache::Render(const std::string& text, int pixels, bool bold) {
    Label out;
    if (text.empty() || !renderer_) return out;
    TTF_Font* font = fonts_.Get(pixels, bold);
    if (!font) return out;
    ++renders_;
    // White glyphs, tinted when drawn: a colour change never needs a new texture.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return out;
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    return out;
}

const LabelCache::Label& LabelCache::Get(const Text& text, int pixels) {
    ObjectId owner = text.gameObject().id();
    auto [it, inserted] = entries_.try_emplace(&text);
    Entry& e = it->second;
    if (inserted || e.owner != owner || e.revision != text.revision() || e.pixels != pixels) {
        Free(e.label);
        e.owner = owner;
        e.revision = text.revision();
        e.pixels = pixels;
        e.label = Render(text.text(), pixels, text.bold());
    }
    return e.label;
}

const LabelCache::Label& LabelCache::GetOverlay(size_t slot, const std::string& text, int pixels) {
    while (overlay_.size() <= slot)
        overlay_.emplace_back();
    OverlayEntry& o = overlay_[slot];
    if (o.pixels != pixels || o.text != text || (!o.label.texture && !text.empty())) {
        Free(o.label);
        o.text = text; // keeps its capacity: a changing readout of the same length costs no allocation
        o.pixels = pixels;
        o.label = Render(text, pixels, false);
    }
    return o.label;
}

void LabelCache::Sweep() {
    dead_.clear();
    for (auto& [key, e] : entries_) {
        if (!ObjectRegistry::IsAlive(e.owner)) dead_.push_back(key);
    }
    for (const Text* key : dead_) {
        Free(entries_[key].label);
        entries_.erase(key);
    }
}

} // namespace bb

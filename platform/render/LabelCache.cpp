/*
 * Get and GetOverlay compare what a label was made from with what is asked for now and, where they
 * differ, let Render refill it in place. Render lays numbers out from kept glyphs and hands other
 * text, or a number that could not be composed, to SDL_ttf. Both ways end in Seal, whose new
 * version marks a backend's copy as stale. Sweep goes by owner id and leaves overlay labels alone.
 */
#include "platform/render/LabelCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/GameObject.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Text.h"

namespace bb {

void LabelCache::Render(Label& out, const std::string& text, int pixels, bool bold) {
    // The old picture's buffer is kept and refilled: a changing number of the same size or smaller
    // needs no new block of our own.
    out.width = 0;
    out.height = 0;
    if (text.empty()) {
        out.picture.reset();
        return;
    }
    TTF_Font* font = fonts_.Get(pixels, bold);
    if (!font) {
        out.picture.reset();
        return;
    }
    ++renders_;
    if (GlyphCache::Handles(text.c_str())) {
        if (!out.picture) out.picture = std::make_unique<Picture>();
        // Compose fails before it touches the image, so the old buffer can still be refilled
        // below.
        if (glyphs_.Compose(font, pixels, bold, text.c_str(), out.picture->image)) {
            out.picture->Seal();
            out.width = out.picture->image.width;
            out.height = out.picture->image.height;
            return;
        }
    }
    // White glyphs, tinted when drawn: a colour change never needs a new picture.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        out.picture.reset();
        return;
    }
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        if (!out.picture) out.picture = std::make_unique<Picture>();
        RgbaImage& img = out.picture->image;
        img.width = argb->w;
        img.height = argb->h;
        img.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
        SDL_LockSurface(argb);
        // Row by row, because SDL may pad rows: pitch can exceed width times four bytes.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(out.picture->image.pixels.data() +
                            static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                        static_cast<size_t>(argb->w) * 4u);
        SDL_UnlockSurface(argb);
        out.picture->Seal();
        out.width = argb->w;
        out.height = argb->h;
        if (argb != surface) SDL_FreeSurface(argb);
    } else {
        out.picture.reset();
    }
    SDL_FreeSurface(surface);
}

const LabelCache::Label& LabelCache::Get(const Text& text, int pixels) {
    ObjectId owner = text.gameObject().id();
    auto [it, inserted] = entries_.try_emplace(&text);
    Entry& e = it->second;
    // A new Text can sit at a dead one's address before a sweep; a different owner id then forces
    // a new picture.
    if (inserted || e.owner != owner || e.revision != text.revision() || e.pixels != pixels) {
        e.owner = owner;
        e.revision = text.revision();
        e.pixels = pixels;
        Render(e.label, text.text(), pixels, text.bold());
    }
    return e.label;
}

const LabelCache::Label& LabelCache::GetOverlay(size_t slot, const std::string& text, int pixels) {
    // Growing past the reserved eight can move the entries, so a label returned earlier must not
    // be held across this call.
    while (overlay_.size() <= slot)
        overlay_.emplace_back();
    OverlayEntry& o = overlay_[slot];
    // A non-empty label left without a picture, say for want of a font, is tried again on each
    // call; Get waits for a change instead.
    if (o.pixels != pixels || o.text != text || (!o.label.picture && !text.empty())) {
        o.text = text; // keeps its capacity: a changing readout of the same length costs no allocation
        o.pixels = pixels;
        Render(o.label, text, pixels, false);
    }
    return o.label;
}

void LabelCache::Sweep(const ObjectRegistry& objects) {
    dead_.clear();
    // Keys are gathered first, since erasing here would invalidate the loop's iterator.
    for (auto& [key, e] : entries_) {
        if (!objects.IsAlive(e.owner)) dead_.push_back(key);
    }
    for (const Text* key : dead_)
        entries_.erase(key);
}

} // namespace bb

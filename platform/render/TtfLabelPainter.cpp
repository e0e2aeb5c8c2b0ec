/*
 * Paints a label in white into a Picture, from cached glyphs where they can serve and otherwise
 * through SDL_ttf. Both ways fill the image first and seal it last.
 */
#include "platform/render/TtfLabelPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/render/Picture.h"

namespace bb {

bool TtfLabelPainter::Paint(const std::string& text, int pixels, bool bold, Picture& out) {
    TTF_Font* font = fonts_.Get(pixels, bold);
    if (!font) return false;
    if (GlyphCache::Handles(text.c_str()) && glyphs_.Compose(font, pixels, bold, text.c_str(), out.image)) {
        out.Seal();
        return true;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return false;
    // A surface already in ARGB is used as it is, so argb and surface may be one object; the
    // comparison before the first free keeps it from being freed twice.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    bool painted = false;
    if (argb) {
        RgbaImage& img = out.image;
        img.width = argb->w;
        img.height = argb->h;
        img.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
        SDL_LockSurface(argb);
        // Copied row by row because SDL may pad rows: 5 pixels take 20 bytes, but pitch may be
        // larger.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                        static_cast<size_t>(argb->w) * 4u);
        SDL_UnlockSurface(argb);
        out.Seal();
        painted = true;
        if (argb != surface) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
    return painted;
}

} // namespace bb

#include "platform/render/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace bb {

bool GlyphCache::Handles(const char* text) {
    // Figures and their marks: the font's figures are all one width and pair without kerning, so
    // pen advances place them exactly as the font library's shaping does. Words keep its shaping.
    for (const char* p = text; *p; ++p) {
        if (!std::strchr("0123456789,.+-x% ", *p)) return false;
    }
    return true;
}

const GlyphCache::Glyph& GlyphCache::Get(_TTF_Font* font, int pixels, bool bold, char c) {
    const uint64_t key =
        (static_cast<uint64_t>(pixels) << 16) | (bold ? 0x100u : 0u) | static_cast<uint8_t>(c);
    auto [it, inserted] = glyphs_.try_emplace(key);
    Glyph& g = it->second;
    if (!inserted) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &g.advance) != 0)
        return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        g.image = RgbaImage(argb->w, argb->h);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(g.image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                        static_cast<size_t>(argb->w) * 4u);
        SDL_UnlockSurface(argb);
        g.ok = true;
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return g;
}

bool GlyphCache::Compose(_TTF_Font* font, int pixels, bool bold, const char* text, RgbaImage& out) {
    // Pen positions in whole pixels, as the font library places them; each glyph's picture starts
    // at its pen position and may reach past its advance (an italic tail, a wide bold figure).
    int width = 0, height = 0, pen = 0;
    for (const char* p = text; *p; ++p) {
        const Glyph& g = Get(font, pixels, bold, *p);
        if (!g.ok) return false;
        width = std::max({width, pen + g.image.width, pen + g.advance});
        height = std::max(height, g.image.height);
        pen += g.advance;
    }
    if (width <= 0 || height <= 0) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    pen = 0;
    for (const char* p = text; *p; ++p) {
        const Glyph& g = Get(font, pixels, bold, *p);
        for (int y = 0; y < g.image.height; ++y) {
            const uint32_t* s =
                g.image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(g.image.width);
            uint32_t* d = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) + pen;
            // White glyphs: neighbours that touch keep the stronger coverage.
            for (int x = 0; x < g.image.width; ++x)
                d[x] = std::max(d[x], s[x]);
        }
        pen += g.advance;
    }
    return true;
}

} // namespace bb

// boxburst_iconpaint: paints the desktop icon from the game's own art at build time, one PNG per
// size in the hicolor layout: <out>/<N>x<N>/apps/boxburst.png. With --maskable first, the icon a
// phone may cut to any shape: the background to every edge and the art inside the middle circle of
// four fifths of the side, as boxburst-maskable.png.
//
// The icon is a small field: three boxes (two teal, one gold special) over a ball, on the game's
// background in a rounded square, each shape painted fresh at the icon's size so it stays crisp.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/render/ArtLibrary.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/ShapeRaster.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"

namespace {

using bb::RgbaImage;

/// Lays `top` over `image` with its top-left corner at (x, y), straight alpha "over".
void Over(RgbaImage& image, const RgbaImage& top, int x0, int y0) {
    for (int y = 0; y < top.height; ++y) {
        for (int x = 0; x < top.width; ++x) {
            int ix = x0 + x, iy = y0 + y;
            if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) continue;
            uint32_t src = top.At(x, y);
            uint32_t& dst = image.pixels[static_cast<size_t>(iy) * static_cast<size_t>(image.width) +
                                         static_cast<size_t>(ix)];
            float sa = static_cast<float>(src >> 24) / 255.0f;
            float da = static_cast<float>(dst >> 24) / 255.0f;
            float oa = sa + da * (1.0f - sa);
            if (oa <= 0.0f) continue;
            auto mix = [&](int shift) {
                float s = static_cast<float>((src >> shift) & 0xFFu);
                float d = static_cast<float>((dst >> shift) & 0xFFu);
                return static_cast<uint32_t>(std::lround((s * sa + d * da * (1.0f - sa)) / oa)) << shift;
            };
            dst = (static_cast<uint32_t>(std::lround(oa * 255.0f)) << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

/// Paints the art named `name` into a square of `side` pixels centred at (cx, cy) of `image`.
bool PaintSprite(RgbaImage& image, const std::string& name, int side, int cx, int cy) {
    const bb::ArtLibrary::Entry* entry = bb::GameArt().Find(name);
    if (!entry) {
        std::cerr << "boxburst_iconpaint: the game's art has no \"" << name << "\"\n";
        return false;
    }
    RgbaImage sprite(side, side);
    entry->paint(sprite);
    Over(image, sprite, cx - side / 2, cy - side / 2);
    return true;
}

bool PaintIcon(int n, bool maskable, const std::filesystem::path& file) {
    RgbaImage icon(n, n);
    const float fn = static_cast<float>(n);
    bb::ShapeRaster(icon).RoundedRect(0.0f, 0.0f, fn, fn, maskable ? 0.0f : fn * 0.18f,
                                      bb::layout::kBackground);
    // The art's farthest corner is 0.56 of the side from the centre: 0.7 of it stays inside 0.4.
    const float scale = maskable ? 0.7f : 1.0f;
    const auto at = [&](float f) { return static_cast<int>(std::lround(fn * (0.5f + (f - 0.5f) * scale))); };
    const int box = static_cast<int>(std::lround(fn * 0.30f * scale));
    const int gap = static_cast<int>(std::lround(fn * 0.33f * scale));
    const int row = at(0.36f);
    bool ok = PaintSprite(icon, "box_normal", box, n / 2 - gap, row) &&
              PaintSprite(icon, "box_special", box, n / 2, row) &&
              PaintSprite(icon, "box_normal", box, n / 2 + gap, row) &&
              PaintSprite(icon, "ball", std::max(2, static_cast<int>(fn * scale) / 7), n / 2, at(0.74f));
    if (!ok) return false;

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), n, n, 32, n * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        std::cerr << "boxburst_iconpaint: " << SDL_GetError() << "\n";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    int saved = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) {
        std::cerr << "boxburst_iconpaint: cannot write " << file.string() << ": " << IMG_GetError() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    const int first = maskable ? 2 : 1;
    if (argc < first + 2) {
        std::cerr << "usage: boxburst_iconpaint [--maskable] OUT-DIR SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[first];
    for (int i = first + 1; i < argc; ++i) {
        int n = std::atoi(argv[i]);
        if (n < 16 || n > 1024) {
            std::cerr << "boxburst_iconpaint: size " << argv[i] << " is not between 16 and 1024\n";
            return 2;
        }
        std::string dir = std::to_string(n) + "x" + std::to_string(n);
        if (!PaintIcon(n, maskable,
                       out / dir / "apps" / (maskable ? "boxburst-maskable.png" : "boxburst.png")))
            return 1;
    }
    return 0;
}

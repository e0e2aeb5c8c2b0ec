/*
 * Opens fonts on demand and keeps each result, found or not, under its size and weight until
 * destruction. If the font library failed to start, Get returns null without trying a file.
 */
#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "platform/DebugLog.h"

namespace bb {

namespace {
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
}

FontCache::FontCache(std::string resourceRoot, DebugLog& log)
    : resourceRoot_(std::move(resourceRoot)), log_(log) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        log_.Error(std::string("Fonts unavailable, labels will not be drawn: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
}

FontCache::~FontCache() {
    // Fonts have to be closed before TTF_Quit shuts the library down; failed opens are stored as
    // null and skipped.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ttfReady_) TTF_Quit();
}

std::string FontCache::PathFor(bool bold) const {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    std::filesystem::path own = std::filesystem::path(resourceRoot_) / "Fonts" / file;
    if (std::filesystem::exists(own, ec)) return own.string();
    return std::string(kSystemFontDir) + file;
}

TTF_Font* FontCache::Get(int pixels, bool bold) {
    if (!ttfReady_) return nullptr;
    // Clamped before the key is made, so requests for 600 and 512 share one font.
    pixels = pixels < 4 ? 4 : (pixels > 512 ? 512 : pixels);
    auto key = std::make_pair(pixels, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = PathFor(bold);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    // Reported once per weight, not once per size.
    if (!font && !reported_[bold ? 1 : 0]) {
        reported_[bold ? 1 : 0] = true;
        log_.Error("Font not found: " + path + " (install fonts-dejavu-core); labels will not be drawn");
    }
    // A null is stored too, so a missing font isn't looked for again at this size and weight.
    fonts_[key] = font;
    return font;
}

} // namespace bb

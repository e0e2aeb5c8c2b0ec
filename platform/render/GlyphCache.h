// Glyphs of numbers, each rendered once per font and kept, so a label whose number changes (a box's
// count going down with every hit) is laid out from kept glyphs into its own buffer: no call into
// the font library and no allocation once the glyphs have been seen.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/RgbaImage.h"

struct _TTF_Font;

namespace bb {

class GlyphCache {
public:
    struct Glyph {
        RgbaImage image; // white, coverage as alpha, one line of the font high
        int advance = 0;
        bool ok = false;
    };

    /// True when `text` is a number (figures, separators, signs), which this cache lays out; other
    /// text goes to the font library whole (its shaping kerns what pen advances cannot).
    static bool Handles(const char* text);
    /// Lays `text` out into `out` (made the size of the text). False when a glyph cannot be made.
    bool Compose(_TTF_Font* font, int pixels, bool bold, const char* text, RgbaImage& out);

private:
    const Glyph& Get(_TTF_Font* font, int pixels, bool bold, char c);

    std::unordered_map<uint64_t, Glyph> glyphs_;
};

} // namespace bb

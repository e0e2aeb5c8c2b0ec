// Labels painted with the DejaVu fonts through SDL2_ttf. Numbers are laid out from kept glyphs
// (GlyphCache), so a box's count going down costs no call into the font library.
#pragma once

#include <string>

#include "platform/render/FontCache.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/LabelPainter.h"

namespace bb {

class DebugLog;

class TtfLabelPainter : public LabelPainter {
public:
    TtfLabelPainter(std::string resourceRoot, DebugLog& log) : fonts_(std::move(resourceRoot), log) {}

    bool Paint(const std::string& text, int pixels, bool bold, Picture& out) override;

private:
    FontCache fonts_;
    GlyphCache glyphs_;
};

} // namespace bb

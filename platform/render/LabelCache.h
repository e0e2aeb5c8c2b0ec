// Pictures of text labels, made again only when what a label shows changes.
//
// Interface and world labels are keyed by their Text component and remembered with the revision and
// pixel size they were made at; a label whose object has died is forgotten at the next sweep.
// Overlay labels (immediate mode) are keyed by their place in the frame's sequence of overlay calls,
// so an overlay whose text stays the same is not made again either.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ObjectRegistry.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/Picture.h"

namespace bb {

class FontCache;
class Text;

class LabelCache {
public:
    struct Label {
        /// White glyphs with their coverage as alpha; null for empty text or no font.
        std::unique_ptr<Picture> picture;
        int width = 0;
        int height = 0;
    };

    explicit LabelCache(FontCache& fonts) : fonts_(fonts) { overlay_.reserve(8); }
    LabelCache(const LabelCache&) = delete;
    LabelCache& operator=(const LabelCache&) = delete;

    /// The label of `text` at `pixels`; an empty label for empty text or no font.
    const Label& Get(const Text& text, int pixels);
    /// The `slot`-th overlay label of this frame.
    const Label& GetOverlay(size_t slot, const std::string& text, int pixels);
    /// Forgets labels of objects that `objects` no longer holds alive.
    void Sweep(const ObjectRegistry& objects);

    /// How many label pictures have been made, for tests and benchmarks.
    uint64_t renders() const { return renders_; }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        ObjectId owner;
        uint64_t revision = 0;
        int pixels = 0;
        Label label;
    };
    struct OverlayEntry {
        std::string text;
        int pixels = 0;
        Label label;
    };

    void Render(Label& label, const std::string& text, int pixels, bool bold);

    FontCache& fonts_;
    GlyphCache glyphs_;
    std::unordered_map<const Text*, Entry> entries_;
    std::vector<OverlayEntry> overlay_;
    std::vector<const Text*> dead_;
    uint64_t renders_ = 0;
};

} // namespace bb

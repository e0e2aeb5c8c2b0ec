#include "platform/render/LabelCache.h"

#include "platform/GameObject.h"
#include "platform/render/LabelPainter.h"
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
    if (!out.picture) out.picture = std::make_unique<Picture>();
    if (!painter_.Paint(text, pixels, bold, *out.picture)) {
        out.picture.reset();
        return;
    }
    ++renders_;
    out.width = out.picture->image.width;
    out.height = out.picture->image.height;
}

const LabelCache::Label& LabelCache::Get(const Text& text, int pixels) {
    ObjectId owner = text.gameObject().id();
    auto [it, inserted] = entries_.try_emplace(&text);
    Entry& e = it->second;
    if (inserted || e.owner != owner || e.revision != text.revision() || e.pixels != pixels) {
        e.owner = owner;
        e.revision = text.revision();
        e.pixels = pixels;
        Render(e.label, text.text(), pixels, text.bold());
    }
    return e.label;
}

const LabelCache::Label& LabelCache::GetOverlay(size_t slot, const std::string& text, int pixels) {
    while (overlay_.size() <= slot)
        overlay_.emplace_back();
    OverlayEntry& o = overlay_[slot];
    if (o.pixels != pixels || o.text != text || (!o.label.picture && !text.empty())) {
        o.text = text; // keeps its capacity: a changing readout of the same length costs no allocation
        o.pixels = pixels;
        Render(o.label, text, pixels, false);
    }
    return o.label;
}

void LabelCache::Sweep(const ObjectRegistry& objects) {
    dead_.clear();
    for (auto& [key, e] : entries_) {
        if (!objects.IsAlive(e.owner)) dead_.push_back(key);
    }
    for (const Text* key : dead_)
        entries_.erase(key);
}

} // namespace bb

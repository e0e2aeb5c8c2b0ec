/*
 * Appends entries in the order of the calls and finds them by a linear search.
 */
#include "platform/render/ArtLibrary.h"

namespace bb {

void ArtLibrary::Add(const Sprite& sprite, ArtSpace space, Painter paint) {
    entries_.push_back({&sprite, space, std::move(paint), nullptr, false});
}

void ArtLibrary::AddInRows(const Sprite& sprite, ArtSpace space, RowsPainter paintRows,
                           bool paintsEveryPixel) {
    // Captured by copy, since the next statement moves paintRows away.
    Painter whole = [paintRows](RgbaImage& image) { paintRows(image, 0, image.height); };
    entries_.push_back({&sprite, space, std::move(whole), std::move(paintRows), paintsEveryPixel});
}

const ArtLibrary::Entry* ArtLibrary::Find(const std::string& name) const {
    for (const Entry& e : entries_) {
        // The first match wins; a later Add may leave this pointer dangling.
        if (e.sprite->name == name) return &e;
    }
    return nullptr;
}

} // namespace bb

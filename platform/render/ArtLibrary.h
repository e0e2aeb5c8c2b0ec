// The sprites the game can draw, each with the painter that makes its picture.
//
// The scene registers its art once; the drawing backend paints every sprite at the pixel size it will
// mostly be drawn at (the sprite's natural size times the screen scale) whenever the screen size
// changes, so shapes stay crisp at any window size. Painters get an image of that size, cleared
// (or, for a painter that sets every pixel, not cleared).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Sprite.h"
#include "platform/render/RgbaImage.h"

namespace bb {

enum class ArtSpace { World, Canvas };

class ArtLibrary {
public:
    using Painter = std::function<void(RgbaImage&)>;
    /// Paints rows `top` to `bottom` (excluded) of the picture, exactly as the whole painting does.
    using RowsPainter = std::function<void(RgbaImage&, int top, int bottom)>;

    struct Entry {
        const Sprite* sprite;
        ArtSpace space;
        Painter paint;
        /// Set for a big picture that can be painted in bands side by side (the background); the
        /// bands must not overlap.
        RowsPainter paintRows;
        /// The painter sets every pixel (an opaque picture), so its pixels need no clearing first.
        bool paintsEveryPixel = false;
    };

    /// `sprite` must outlive the library (the scene's sprites are static).
    void Add(const Sprite& sprite, ArtSpace space, Painter paint);
    /// `paintsEveryPixel` when every band's painting sets each pixel of its rows.
    void AddInRows(const Sprite& sprite, ArtSpace space, RowsPainter paintRows,
                   bool paintsEveryPixel = false);
    const std::vector<Entry>& entries() const { return entries_; }
    /// The entry for a sprite by name, or null.
    const Entry* Find(const std::string& name) const;

private:
    std::vector<Entry> entries_;
};

} // namespace bb

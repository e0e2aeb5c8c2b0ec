// A picture in memory, made at start-up by the art painters and handed to the drawing backend.
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/render/PixelBuffer.h"

namespace bb {

struct RgbaImage {
    int width = 0;
    int height = 0;
    PixelBuffer pixels; ///< a resize leaves new pixels unset: Allocate clears them

    RgbaImage() = default;
    /// A cleared (transparent) picture.
    RgbaImage(int w, int h) : width(w), height(h) { Allocate(); }

    /// A picture of that size whose pixels are not made yet (Allocate makes them, cleared): the art
    /// not painted yet costs no memory and no clearing.
    static RgbaImage Sized(int w, int h) {
        RgbaImage image;
        image.width = w;
        image.height = h;
        return image;
    }
    void Allocate() {
        if (!pixels.empty()) return;
        AllocateUnset();
        if (!pixels.empty()) std::memset(pixels.data(), 0, pixels.size() * sizeof(uint32_t));
    }
    /// Makes the pixels without clearing them, for a painter or a reader that sets every one.
    void AllocateUnset() {
        if (pixels.empty()) pixels.resize(area());
    }
    size_t area() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }

    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    uint8_t AlphaAt(int x, int y) const { return static_cast<uint8_t>(At(x, y) >> 24); }
};

} // namespace bb

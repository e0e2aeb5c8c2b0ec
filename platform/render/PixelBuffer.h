// The storage of a picture's pixels: a vector whose resize leaves new pixels as it finds them.
//
// Every picture is either painted over every pixel (the background's gradient, a label read back
// from the browser, a kept picture read from its file) or cleared at once by RgbaImage. A plain
// vector clears each new element on its own, which the page's size-optimised build does one call per
// pixel: tens of milliseconds for the first screen's background on a phone.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace bb {

template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    /// Made with no value: left as the memory holds it.
    template <typename U> [[gnu::always_inline]] void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelBuffer = std::vector<uint32_t, UninitialisedAllocator<uint32_t>>;

} // namespace bb

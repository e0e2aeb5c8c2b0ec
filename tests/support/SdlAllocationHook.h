// Counts SDL's allocations into an allocation counter too (surfaces, renderer commands, scaled
// copies), for the test and the benchmark binaries: Install before main, so every block SDL hands
// out is seen.
#pragma once

#include <SDL.h>

#include <cstdlib>

namespace bb {

template <typename Counter> struct SdlAllocationHook {
    static inline Counter* counter = nullptr;

    static void* Malloc(size_t size) {
        counter->fetch_add(1, std::memory_order_relaxed);
        return std::malloc(size);
    }
    static void* Calloc(size_t count, size_t size) {
        counter->fetch_add(1, std::memory_order_relaxed);
        return std::calloc(count, size);
    }
    static void* Realloc(void* p, size_t size) {
        counter->fetch_add(1, std::memory_order_relaxed);
        return std::realloc(p, size);
    }
    static void Free(void* p) { std::free(p); }

    static bool Install(Counter& c) {
        counter = &c;
        return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
    }
};

} // namespace bb

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifndef __EMSCRIPTEN__
#include "support/SdlAllocationHook.h"
#endif

namespace {
std::atomic<std::size_t> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
#ifndef __EMSCRIPTEN__
// SDL's blocks count too; installed before main, so every one is seen. The web build has no SDL.
const bool g_sdlCounted = bb::SdlAllocationHook<decltype(g_allocations)>::Install(g_allocations);
#endif

} // namespace

namespace bb::test {
std::size_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
} // namespace bb::test

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// A hint that memory will be read soon, for the frame's passes over thousands of objects reached
// through pointers (a behaviour, its object, a transform, a physics record): asked a few objects
// ahead, the object is on its way while the current one is worked on. Does nothing where the compiler has no
// such hint.
#pragma once

#include <cstddef>

namespace bb {

/// How many objects ahead a pass asks: far enough to cover a miss to memory, near enough that
/// what it asked for is still there when it arrives.
inline constexpr size_t kPrefetchAhead = 8;

inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

} // namespace bb

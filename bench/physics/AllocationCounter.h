// Heap allocations made through operator new and by SDL in the benchmark binary, so a benchmark can
// report how many a warmed-up step or frame makes (the rule is none). AllocationCounter.cpp
// replaces the global operator new for this binary (no other bench file may) and hands SDL
// counting memory functions.
#pragma once

#include <cstdint>

namespace bb::bench {

/// Allocations since the process started.
uint64_t AllocationCount();

} // namespace bb::bench

// Counts heap allocations made through operator new and by SDL, so a test can check that a
// warmed-up frame allocates nothing and a benchmark can report how many a step or frame makes (the
// rule is none). AllocationCounter.cpp replaces the global operator new of the binary it is built
// into (the test binary and the benchmark binary; no other file of theirs may) and hands SDL
// counting memory functions.
#pragma once

#include <cstdint>

namespace bb {

/// Allocations since the process started.
uint64_t AllocationCount();

/// Counts the allocations made during its lifetime.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - start_; }

private:
    uint64_t start_;
};

} // namespace bb

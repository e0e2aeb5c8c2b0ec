// Counts heap allocations made through operator new and by SDL in the test binary, so a test can
// check that a warmed-up frame allocates nothing.
#pragma once

#include <cstddef>

namespace bb::test {

/// Allocations since the process started.
std::size_t AllocationCount();

/// Counts the allocations made during its lifetime.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::size_t Count() const { return AllocationCount() - start_; }

private:
    std::size_t start_;
};

} // namespace bb::test

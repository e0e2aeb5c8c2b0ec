/*
 * Prints a failed check to standard error and flushes it first, because abort need not flush
 * streams.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace bb {

void AssertFailed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s:%d: broken contract: %s (%s)\n", file, line, message ? message : "", condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace bb

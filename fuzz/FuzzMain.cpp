// The libFuzzer entry of one fuzz target, chosen at build time (BOXBURST_FUZZ_TARGET names a member
// of FuzzTargets). A broken property aborts, so libFuzzer keeps the input that broke it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string broken = bb::test::FuzzTargets::BOXBURST_FUZZ_TARGET(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "fuzz target: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

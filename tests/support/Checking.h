// For the death tests of broken contracts: they run only where the checks are compiled in, each in a
// fresh process (the threadsafe style re-runs the test binary up to the death).
#pragma once

#include <gtest/gtest.h>

#include "platform/Assert.h"

#define BB_SKIP_UNLESS_CHECKING()                                                                            \
    if (!::bb::kAssertionsOn) GTEST_SKIP() << "built without BOXBURST_ASSERTIONS"

namespace bb::test {

/// A fixture whose death tests re-run the binary: engines and threads of the parent stay out.
class DeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace bb::test

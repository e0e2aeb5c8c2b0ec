// For the death tests of broken contracts: they run only where the checks are compiled in, each in a
// fresh process (the threadsafe style re-runs the test binary up to the death).
#pragma once

#include <gtest/gtest.h>

#include "platform/Assert.h"

// Where a test cannot start a process of its own (the suite under node) there are no death tests:
// the checks are skipped there, never counted as passed, and written with
// EXPECT_DEATH_IF_SUPPORTED so that they build.
#if GTEST_HAS_DEATH_TEST
#define BB_SKIP_UNLESS_CHECKING()                                                                            \
    if (!::bb::kAssertionsOn) GTEST_SKIP() << "built without BOXBURST_ASSERTIONS"
#else
#define BB_SKIP_UNLESS_CHECKING() GTEST_SKIP() << "no death tests in this build"
#endif

namespace bb::test {

/// A fixture whose death tests re-run the binary: engines and threads of the parent stay out.
class DeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace bb::test

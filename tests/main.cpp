#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A game run without --data-dir keeps the player's progress, and the run in progress, in the
    // default data folder. The tests' games keep theirs in a folder of this process: no test
    // resumes a run another test left, and the machine's own saved game is never touched.
    bb::test::TempDir home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    return RUN_ALL_TESTS();
}

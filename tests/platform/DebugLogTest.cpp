#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/DebugLog.h"

namespace bb::test {
namespace {

TEST(DebugLog, KeepsEveryLineWhenThreadsWriteAtOnce) {
    DebugLog log;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 500; ++i)
                log.Log("writer " + std::to_string(t));
        });
    }
    for (std::thread& w : writers)
        w.join();
    EXPECT_EQ(log.Lines().size(), 2000u);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(log.Count("writer " + std::to_string(t)), 500u);
}

} // namespace
} // namespace bb::test

/*
 * Tests that the log loses no line when several threads write together, and that once full it
 * drops the oldest lines and still reads back in order.
 */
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
    // Four writers of 500 lines make 2000, which the log can return only while kKept is at least
    // that large.
    EXPECT_EQ(log.Lines().size(), 2000u);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(log.Count("writer " + std::to_string(t)), 500u);
}

TEST(DebugLog, AWrappedLogKeepsTheLatestLinesOldestFirst) {
    DebugLog log;
    const size_t written = DebugLog::kKept + 5;
    for (size_t i = 0; i < written; ++i)
        log.Log("line " + std::to_string(i));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), DebugLog::kKept);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));
    EXPECT_FALSE(log.Contains("line 4"));

    // Cleared after it has wrapped, the log must start again from an empty state, with no old line
    // showing up beside the new one.
    log.Clear();
    log.Log("after");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"after"});
}

} // namespace
} // namespace bb::test

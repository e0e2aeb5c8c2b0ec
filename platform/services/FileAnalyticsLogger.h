// The local analytics logger: one JSON line per event appended to a file (analytics.jsonl in the
// data directory). The start-up check runs on its own thread and finds out whether the file can be
// written; it is over before the call returns, so headless replays stay byte-for-byte the same.
// Events are appended either way, and dropped quietly when the file cannot be written.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/AnalyticsLogger.h"

namespace bb {

class FileAnalyticsLogger : public AnalyticsLogger {
public:
    /// `path` empty keeps nothing (sessions without a data directory).
    explicit FileAnalyticsLogger(std::string path);
    /// Waits for a running check; its completion has run or will not run after this.
    ~FileAnalyticsLogger() override;
    FileAnalyticsLogger(const FileAnalyticsLogger&) = delete;
    FileAnalyticsLogger& operator=(const FileAnalyticsLogger&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(AnalyticsStatus)> done) override;
    AnalyticsApp DefaultInstance() override;
    void LogEvent(const std::string& name) override;

    /// Returns once a running check has completed.
    void WaitForCheck();
    const std::string& path() const { return path_; }

private:
    AnalyticsStatus Check();

    std::string path_;
    std::mutex mutex_;
    std::thread check_;
    long long sequence_ = 0;
};

} // namespace bb

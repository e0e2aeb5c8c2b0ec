// Analytics in the page: no files and no network, so events go to the browser's console, one line
// each ("analytics: " and the name). Its start-up check passes at once, on the calling thread, as
// the native logger's does with a writable file, so a replay writes the same log lines.
#pragma once

#include "platform/services/AnalyticsLogger.h"

namespace bb {

class ConsoleAnalyticsLogger : public AnalyticsLogger {
public:
    void CheckAndFixDependenciesAsync(std::function<void(AnalyticsStatus)> done) override;
    AnalyticsApp DefaultInstance() override;
    void LogEvent(const std::string& name) override;
};

} // namespace bb

/*
 * Forwards event names to the page's script and answers the start-up check before that call
 * returns, so the callback runs inside its caller.
 */
#include "platform/web/ConsoleAnalyticsLogger.h"

// services.js
extern "C" void bb_console_event(const char* name);

namespace bb {

void ConsoleAnalyticsLogger::CheckAndFixDependenciesAsync(std::function<void(AnalyticsStatus)> done) {
    if (done) done(AnalyticsStatus::Available);
}

AnalyticsApp ConsoleAnalyticsLogger::DefaultInstance() {
    return AnalyticsApp{"[DEFAULT]"};
}

void ConsoleAnalyticsLogger::LogEvent(const std::string& name) {
    bb_console_event(name.c_str());
}

} // namespace bb

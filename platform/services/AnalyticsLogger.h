// The analytics platform as the game uses it: an asynchronous start-up check with a status, a
// default app handle once the check has passed, and bare named events.
//
// The check's completion may run on any thread. LogEvent is called on the main thread, at any time,
// whether or not the check has passed.
#pragma once

#include <functional>
#include <string>

namespace bb {

enum class AnalyticsStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableUpdating,
    UnavailableOther
};

/// Names the default app of a platform that passed its check; empty means none.
struct AnalyticsApp {
    std::string name;
    bool empty() const { return name.empty(); }
};

class AnalyticsLogger {
public:
    virtual ~AnalyticsLogger() = default;

    /// Checks (and where it can, repairs) what the platform needs, then calls `done` with the
    /// status, possibly on another thread and possibly after the caller has gone. `done` must only
    /// touch what outlives it.
    virtual void CheckAndFixDependenciesAsync(std::function<void(AnalyticsStatus)> done) = 0;
    /// The default app; meaningful only after a check that returned Available.
    virtual AnalyticsApp DefaultInstance() = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

/// Sends nothing; its check never completes.
class NullAnalyticsLogger : public AnalyticsLogger {
public:
    void CheckAndFixDependenciesAsync(std::function<void(AnalyticsStatus)>) override {}
    AnalyticsApp DefaultInstance() override { return {}; }
    void LogEvent(const std::string&) override {}
};

} // namespace bb

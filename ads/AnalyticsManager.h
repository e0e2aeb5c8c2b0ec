// Starts the analytics platform once, when its object first becomes active: an asynchronous check
// of what the platform needs, then one line in the debug log. Nothing waits for the check and
// nothing reads the app handle; events are sent either way.
#pragma once

#include <memory>
#include <mutex>

#include "platform/Behaviour.h"
#include "platform/services/AnalyticsLogger.h"

namespace bb {

class AnalyticsManager : public Behaviour {
public:
    explicit AnalyticsManager(GameObject& owner) : Behaviour(owner) {}

    static constexpr const char* kReadyLine = "Analytics ready";
    static constexpr const char* kUnavailableLine = "Analytics unavailable";

    void Awake() override;

    /// The default app handle; empty until the check has passed.
    AnalyticsApp app() const;

private:
    // The check may finish on another thread, after this object has gone: it writes here, never
    // into the behaviour.
    struct AppSlot {
        mutable std::mutex mutex;
        AnalyticsApp app;
    };
    std::shared_ptr<AppSlot> app_ = std::make_shared<AppSlot>();
};

} // namespace bb

#include "ads/AnalyticsManager.h"

#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"

namespace bb {

void AnalyticsManager::Awake() {
    AnalyticsLogger& logger = *engine().services().analytics;
    // The log and the logger belong to the session, which outlives the check (the logger finishes
    // or abandons it before it goes away); the slot is shared.
    DebugLog* log = &engine().log();
    std::shared_ptr<AppSlot> slot = app_;
    logger.CheckAndFixDependenciesAsync([&logger, log, slot](AnalyticsStatus status) {
        if (status == AnalyticsStatus::Available) {
            AnalyticsApp app = logger.DefaultInstance();
            {
                std::lock_guard<std::mutex> lock(slot->mutex);
                slot->app = app;
            }
            log->Log(kReadyLine);
        } else {
            log->Log(kUnavailableLine);
        }
    });
}

AnalyticsApp AnalyticsManager::app() const {
    std::lock_guard<std::mutex> lock(app_->mutex);
    return app_->app;
}

} // namespace bb

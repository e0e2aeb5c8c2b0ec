#include "platform/web/PageServices.h"

#include "platform/prefs/MemoryPreferenceStore.h"

namespace bb {

PageServices::PageServices() {
    services.audio = &audio;
    services.vibrator = &vibrator;
    services.opener = &opener;
    services.analytics = &analytics;
    services.leaderboard = &leaderboard;
}

std::unique_ptr<PreferenceStore> MakePreferenceStore() {
    // For the visit only, until the browser's own storage keeps it.
    return std::make_unique<MemoryPreferenceStore>();
}

} // namespace bb

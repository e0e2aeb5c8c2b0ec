#include "platform/web/PageServices.h"

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/web/LocalStorage.h"
#include "platform/web/WebPreferenceStore.h"

namespace bb {

PageServices::PageServices() {
    services.audio = &audio;
    services.vibrator = &vibrator;
    services.opener = &opener;
    services.analytics = &analytics;
    services.leaderboard = &leaderboard;
}

std::unique_ptr<PreferenceStore> MakePreferenceStore() {
    // The test page replays from fresh progress unless its address asks for the browser's storage.
    if (bb_storage_fresh()) return std::make_unique<MemoryPreferenceStore>();
    return std::make_unique<WebPreferenceStore>(WebPreferenceStore::kPrefix);
}

} // namespace bb

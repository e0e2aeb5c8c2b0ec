/*
 * Polls the preference store and toggles the notice line only when its active state disagrees.
 */
#include "ui/KeepNotice.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/prefs/PreferenceStore.h"

namespace bb {

void KeepNotice::Refresh() {
    if (!go_line) return;
    const bool show = !engine().prefs().CanKeep();
    if (go_line->activeSelf() != show) go_line->SetActive(show);
}

} // namespace bb

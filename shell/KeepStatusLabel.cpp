/*
 * Polls the preference store's keep status and reason, and rewrites the label and shows or hides
 * its object only when either differs from what was last shown.
 */
#include "shell/KeepStatusLabel.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace bb {

std::string KeepStatusLabel::LineFor(PreferenceStore::Keeping status, const std::string& reason) {
    std::string line;
    switch (status) {
    case PreferenceStore::Keeping::Kept:
        return line;
    case PreferenceStore::Keeping::NotSaved:
        line = "PROGRESS NOT SAVED";
        break;
    case PreferenceStore::Keeping::NotLoaded:
        // Nothing of this session is kept either: the file it could not read is left alone.
        line = "PROGRESS NOT LOADED OR SAVED";
        break;
    }
    if (!reason.empty()) {
        line += ": ";
        // Only a to z are raised, other bytes pass unchanged: "disk full" ends the line as ": DISK
        // FULL".
        for (char c : reason)
            line += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return line;
}

void KeepStatusLabel::Update() {
    if (!go_keepStatus || !tmp_keepStatus) return;
    const PreferenceStore& prefs = engine().prefs();
    const PreferenceStore::Keeping status = prefs.KeepStatus();
    const std::string& reason = prefs.KeepReason();
    // The first pass always goes through: shown_ starts as Kept, so a Kept start with no reason
    // would otherwise never hide the object.
    if (!first_ && status == shown_ && reason == shownReason_) return;
    first_ = false;
    shown_ = status;
    shownReason_ = reason;
    tmp_keepStatus->SetText(LineFor(status, reason));
    go_keepStatus->SetActive(status != PreferenceStore::Keeping::Kept);
}

} // namespace bb

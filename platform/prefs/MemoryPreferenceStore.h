// A preference store that lives in memory only: for tests, and the fallback when no file can be
// opened at all. It has nothing to lose, so it is always Kept.
#pragma once

#include <string>

#include "platform/prefs/KeptPreferenceStore.h"

namespace bb {

class MemoryPreferenceStore : public KeptPreferenceStore {
public:
    MemoryPreferenceStore() : KeptPreferenceStore(nullptr) {}

protected:
    bool Write(std::string& /*reason*/, std::string& /*why*/) override { return true; }
    std::string Place() const override { return "memory"; }
};

} // namespace bb

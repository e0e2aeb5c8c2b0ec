// Groups the writes of one change that must not be torn apart: everything written to the store
// while a batch is alive commits in one transaction when the outermost batch ends.
//
//   PreferenceBatch batch(prefs);
//   prefs.SetInt("i_coin", coins);
//   prefs.SetInt("i_bombBallCount", bombs);
//   // both reach the disk together here, or (on a failed write) neither does
#pragma once

#include "platform/prefs/PreferenceStore.h"

namespace bb {

class PreferenceBatch {
public:
    explicit PreferenceBatch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
    ~PreferenceBatch() { store_.EndBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    PreferenceStore& store_;
};

} // namespace bb

// The preference store a session keeps in its data folder, under DataFolderStore::kFileName: SQLite
// (prefs.sqlite) natively; the web builds have no SQLite and keep a JSON file (prefs.json) instead.
// The two never read each other's file, so a data folder's progress belongs to one kind of build.
#pragma once

#ifdef __EMSCRIPTEN__
#include "platform/prefs/JsonPreferenceStore.h"
#else
#include "platform/prefs/SqlitePreferenceStore.h"
#endif

namespace bb {

#ifdef __EMSCRIPTEN__
using DataFolderStore = JsonPreferenceStore;
#else
using DataFolderStore = SqlitePreferenceStore;
#endif

} // namespace bb

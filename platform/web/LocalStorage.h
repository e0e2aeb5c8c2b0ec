// The browser's localStorage, as the calls of LocalStorage.js. Every call catches what the browser
// throws; strings handed back were allocated with malloc and are the caller's to free.
#pragma once

extern "C" {
/// Null when the storage takes a write and its removal under `probeKey`, else why not.
char* bb_storage_open(const char* probeKey);
/// The number of items, or -1 when the storage cannot be read.
int bb_storage_length();
/// The name of item `index`, or null.
char* bb_storage_key(int index);
/// The text of the item `key`, or null when there is none.
char* bb_storage_get(const char* key);
/// Null when the item was written, else why not.
char* bb_storage_set(const char* key, const char* value);
/// Null when the item is gone, else why not.
char* bb_storage_remove(const char* key);
}

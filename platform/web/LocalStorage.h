// The browser's localStorage, as the calls of storage.js. Every call catches what the browser
// throws. A call that hands back a text returns its length in bytes and keeps it for
// bb_storage_take, which copies it (with its terminating zero) into a buffer of length + 1; -1
// means no text.
#pragma once

extern "C" {
/// 1 when the page keeps its progress in memory only (the test page unless asked otherwise).
int bb_storage_fresh();
/// Copies the text the last call kept.
void bb_storage_take(char* buffer, int size);
/// -1 when the storage is there and can be read, else why not.
int bb_storage_check();
/// -1 when the storage takes a write and its removal under `probeKey`, else why not.
int bb_storage_open(const char* probeKey);
/// The number of items, or -1 when the storage cannot be read.
int bb_storage_length();
/// The name of item `index`, or -1.
int bb_storage_key(int index);
/// The text of the item `key`, or -1 when there is none.
int bb_storage_get(const char* key);
/// -1 when the item was written, else why not.
int bb_storage_set(const char* key, const char* value);
/// -1 when the item is gone, else why not.
int bb_storage_remove(const char* key);
}

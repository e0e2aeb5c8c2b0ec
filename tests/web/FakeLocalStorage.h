// The test suite's localStorage under node (FakeLocalStorage.js): its items read and written past
// the store, and the ways a browser refuses it.
#pragma once

#include <optional>
#include <string>

namespace bb::test {

enum class StorageMode { kWorks, kAbsent, kThrows };

/// Empties the storage, lifts the quota and makes it work.
void ResetStorage();
void SetStorageMode(StorageMode mode);
/// The quota in characters of keys and values together; a write past it throws.
void SetStorageQuota(double chars);
void PutItem(const std::string& name, const std::string& text);
std::optional<std::string> Item(const std::string& name);
int ItemCount();

} // namespace bb::test

// The page's saved progress: the browser's localStorage, in one item written whole.
//
// The item is the store's prefix and "save" ("boxburst.save"): a JSON object whose members are the
// keys, {"i_coin":250,"isHapticOn":0,"keptRun":"{...}"}: a number for an integer, a string for a
// text value. The browser replaces one item whole or not at all, so a refused write (the quota
// full) leaves the last whole state: a purchase is kept with both its halves or with neither, and
// the kept run with the progress of its moment. The page shares its origin's storage with anything
// else there, and delete-all takes only the game's items.
//
// Values are kept in memory, so reads never touch the browser. Everything is read once, when the
// store is made; each change outside a batch writes the item at once, a batch's changes together
// when it closes.
//
// Opening reads before it tries a write, so storage that can be read but takes no write (a full
// quota) still shows the saved progress:
// - Storage that is absent or throws when read (switched off, a blocked origin): one log line, and
//   the session plays from memory with defaults (NotLoaded).
// - Storage that is read but refuses a probe write (a full quota): one line, and the session plays
//   with what was saved, kept in memory (NotSaved); every change tries the whole save again, as
//   after a write refused in play.
// - Earlier versions kept one item per key ("boxburst.i_coin" = "250"): those are read when the
//   save item is missing, and removed once the first whole save is written, which is at once.
// - A save item that is not a JSON object is copied aside to "boxburst.save.damaged-<n>" with one
//   line, and play starts from defaults; if it cannot be copied, the session plays from memory and
//   the item is left as it is.
// - A member (or an old item) whose value is not a 32-bit integer reads as its default with one
//   line naming it, and is written back as it was until the game writes that key.
//
// A write that fails later keeps the values in memory and is tried again (KeptPreferenceStore.h).
#pragma once

#include <string>
#include <vector>

#include "platform/prefs/KeptPreferenceStore.h"

namespace bb {

class DebugLog;

class WebPreferenceStore : public KeptPreferenceStore {
public:
    /// The page's prefix for its items.
    static constexpr const char* kPrefix = "boxburst.";
    /// The save item's name after the prefix.
    static constexpr const char* kSaveName = "save";
    /// What an earlier version's item of a text value starts with, before the text.
    static constexpr const char* kTextMark = "text:";

    /// Reads the game's items under `prefix`. The page makes its store before the game's log exists:
    /// what the store has to report is kept until a log is attached, and then goes there.
    explicit WebPreferenceStore(std::string prefix);

    /// Takes the earlier version's items too.
    void DeleteAll() override;

    /// The value text of an old per-key item, or false when it is not a 32-bit integer written as
    /// decimal digits with an optional minus sign.
    static bool ParseValue(const std::string& text, int32_t& value);

private:
    /// Writes the whole save item, then removes the other items under the prefix when they are due.
    bool Write(std::string& reason, std::string& why) override;
    std::string Place() const override { return "this browser's storage"; }
    /// False when what is there must not be written over (a damaged save that could not be copied).
    bool Load();
    bool LoadSave(const std::string& text);
    void LoadOldItems();
    /// Copies a damaged save item aside; false when it could not be.
    bool SetAside(const std::string& text);
    /// The names under the prefix that are not the save item or its damaged copies.
    std::vector<std::string> OtherItems() const;

    std::string prefix_;
    std::string saveItem_;
    /// The other items under the prefix (an earlier version's, or all after delete-all) go once the
    /// save is written.
    bool removeOthers_ = false;
};

} // namespace bb

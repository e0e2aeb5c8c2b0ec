// The leaderboard kept on this device: the best score submitted to each board, in a small JSON file
// in the data folder. Initialising reads the file and raises the initialise-complete event at once.
//
// The file is written whole to a fresh temporary name (created exclusively, owner-only) and renamed
// over the old one, so a crash leaves the old board or the new one. A damaged board (not JSON, not an
// object of scores, a score outside 0 to 2^31 - 1) is moved aside to a fresh ".damaged-<n>" with one
// log line, and the board starts empty. A file that cannot be read at all (no permission, a folder,
// a named pipe, a device, more than a megabyte) is left as it is with one log line: the session's
// board lives in memory and never writes over it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/services/Leaderboard.h"

namespace bb {

class DebugLog;

class LocalLeaderboard : public Leaderboard {
public:
    /// `path` empty keeps the board in memory only.
    explicit LocalLeaderboard(std::string path) : path_(std::move(path)) {}

    /// Where problems are reported (the engine's log, once it exists).
    void AttachLog(DebugLog* log) { log_ = log; }

    void Initialize(bool cloudSave, bool autoSignIn, bool autoCloudLoad) override;
    void SetInitializeCompleteHandler(std::function<void()> handler) override {
        handler_ = std::move(handler);
    }
    void SubmitScore(const std::string& leaderboardId, int32_t score,
                     std::function<void(bool)> done) override;

    /// Best score on a board, or 0.
    int32_t Best(const std::string& leaderboardId) const;

private:
    void Load();
    bool Save();
    void Report(const std::string& line);

    std::string path_;
    DebugLog* log_ = nullptr;
    std::function<void()> handler_;
    std::map<std::string, int32_t> best_;
    bool loaded_ = false;
    /// False while the file on disk could not be read or moved aside: it is not written over.
    bool keep_ = true;
};

} // namespace bb

#include "platform/services/LocalLeaderboard.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/DebugLog.h"
#include "platform/FileIo.h"

namespace bb {

namespace fs = std::filesystem;

void LocalLeaderboard::Report(const std::string& line) {
    if (log_) log_->Error(line);
}

namespace {

/// The board in `text`, or false with the damage named in `damage`.
bool ParseBoard(const std::string& text, std::map<std::string, int32_t>& best, std::string& damage) {
    const nlohmann::json board = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!board.is_object()) {
        damage = board.is_discarded() ? "it is not JSON" : "it is not an object of scores";
        return false;
    }
    for (auto it = board.begin(); it != board.end(); ++it) {
        const nlohmann::json& v = it.value();
        // A score is what the game can reach: a whole number from 0 to the largest 32-bit one.
        const bool inRange =
            v.is_number_unsigned()
                ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                : v.is_number_integer() && v.get<int64_t>() >= 0 &&
                      v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!inRange) {
            damage = "the score of \"" + it.key() + "\" is not a whole number from 0 to 2147483647";
            return false;
        }
        best[it.key()] = static_cast<int32_t>(v.get<int64_t>());
    }
    return true;
}

} // namespace

void LocalLeaderboard::Load() {
    loaded_ = true;
    best_.clear();
    keep_ = true;
    if (path_.empty()) return;
    std::string text, why;
    const FileIo::Read read = FileIo::ReadAll(path_, text, why);
    if (read == FileIo::Read::Missing) return;
    if (read == FileIo::Read::Failed) {
        // Not a file the game can read (no permission, a folder, a pipe, far too big): it is left
        // exactly as it is and never written over, as the saved progress is; the board of this
        // session lives in memory.
        keep_ = false;
        Report("Leaderboard file " + path_ + " cannot be read (" + why +
               "); it is left as it is and this session's scores are not kept");
        return;
    }
    std::string damage;
    if (ParseBoard(text, best_, damage)) return;
    // A damaged board never stops the game: it is kept aside for whoever wants it, under a name of
    // its own, and the board starts empty.
    best_.clear();
    std::string target;
    if (!FileIo::MoveAside(path_, target, why)) {
        keep_ = false;
        Report("Leaderboard file " + path_ + " is damaged (" + damage + ") and could not be moved aside (" +
               why + "); this session's scores are not kept");
        return;
    }
    Report("Leaderboard file " + path_ + " was damaged (" + damage + "); moved it to " + target +
           " and started an empty board");
}

bool LocalLeaderboard::Save() {
    if (path_.empty()) return true;
    if (!keep_) return false;
    nlohmann::json board = nlohmann::json::object();
    for (const auto& [id, score] : best_)
        board[id] = score;
    std::string why;
    const std::string folder = fs::path(path_).parent_path().string();
    if ((!folder.empty() && !FileIo::MakeFolders(folder, why)) ||
        !FileIo::Replace(path_, board.dump() + "\n", why)) {
        Report("Leaderboard could not be saved to " + path_ + ": " + why);
        return false;
    }
    return true;
}

void LocalLeaderboard::Initialize(bool, bool, bool) {
    Load();
    // Copied first: the handler usually unsubscribes itself.
    std::function<void()> handler = handler_;
    if (handler) handler();
}

void LocalLeaderboard::SubmitScore(const std::string& leaderboardId, int32_t score,
                                   std::function<void(bool)> done) {
    // Without the stored scores, any score would look like a new best and Save would overwrite the
    // file with it alone.
    if (!loaded_) Load();
    auto it = best_.find(leaderboardId);
    bool saved = true;
    // With a best of 120, a score of 120 or 90 writes nothing and reports true, while 121 is
    // stored and saved. A first score is stored even when it is 0 or negative.
    if (it == best_.end() || score > it->second) {
        best_[leaderboardId] = score;
        saved = Save();
    }
    if (done) done(saved);
}

int32_t LocalLeaderboard::Best(const std::string& leaderboardId) const {
    // Does not load: before the first load, as for an unknown id, the answer is 0.
    auto it = best_.find(leaderboardId);
    return it == best_.end() ? 0 : it->second;
}

} // namespace bb

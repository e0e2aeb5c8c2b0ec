/*
 * Keeps the best score per leaderboard id in a map and mirrors it to one JSON file. Load fills the
 * map, SubmitScore raises an entry, and Save writes the whole map back. With an empty path the
 * scores live in memory only.
 */
#include "platform/services/LocalLeaderboard.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/DebugLog.h"
#include "platform/FileIo.h"

namespace bb {

namespace fs = std::filesystem;

void LocalLeaderboard::Report(const std::string& line) {
    if (log_) log_->Error(line);
}

void LocalLeaderboard::Load() {
    // Set before anything can fail, so SubmitScore does not repeat a load that found no file or a
    // damaged one.
    loaded_ = true;
    best_.clear();
    if (path_.empty()) return;
    std::string text, why;
    FileIo::Read read = FileIo::ReadAll(path_, text, why);
    if (read == FileIo::Read::Missing) return;
    bool ok = read == FileIo::Read::Ok;
    if (ok) {
        // With exceptions off, bad JSON comes back as a discarded value, which is not an object
        // and so counts as damage.
        nlohmann::json board = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        ok = board.is_object();
        if (ok) {
            for (auto it = board.begin(); it != board.end(); ++it) {
                // One bad value condemns the whole file: with {"a": 10, "b": "x"} the entry for a
                // is dropped too.
                if (!it.value().is_number_integer()) {
                    ok = false;
                    break;
                }
                best_[it.key()] = it.value().get<int32_t>();
            }
        }
    }
    if (ok) return;
    // A board that cannot be read (damaged, a folder, no permission) never stops the game: it is
    // moved aside, kept for whoever wants it, and the board starts empty.
    best_.clear();
    std::string aside = path_ + ".damaged";
    std::error_code ec;
    fs::rename(path_, aside, ec);
    Report("Leaderboard file " + path_ + " was unreadable" + (why.empty() ? "" : " (" + why + ")") + "; " +
           (ec ? std::string("it could not be moved aside") : "moved it to " + aside) +
           " and started an empty board");
}

bool LocalLeaderboard::Save() {
    if (path_.empty()) return true;
    nlohmann::json board = nlohmann::json::object();
    for (const auto& [id, score] : best_)
        board[id] = score;
    std::error_code ec;
    fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string why;
    if (!FileIo::Replace(path_, board.dump() + "\n", why)) {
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

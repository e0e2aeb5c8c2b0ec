#include "platform/services/LocalLeaderboard.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/DebugLog.h"

namespace bb {

namespace fs = std::filesystem;

void LocalLeaderboard::Report(const std::string& line) {
    if (log_) log_->Error(line);
}

void LocalLeaderboard::Load() {
    loaded_ = true;
    best_.clear();
    if (path_.empty()) return;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_);
    nlohmann::json board = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    bool ok = board.is_object();
    if (ok) {
        for (auto it = board.begin(); it != board.end(); ++it) {
            if (!it.value().is_number_integer()) {
                ok = false;
                break;
            }
            best_[it.key()] = it.value().get<int32_t>();
        }
    }
    if (ok) return;
    best_.clear();
    std::string aside = path_ + ".damaged";
    fs::rename(path_, aside, ec);
    Report("Leaderboard file " + path_ + " was unreadable; " +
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
    std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << board.dump() << "\n";
        if (!out.good()) {
            Report("Leaderboard could not be written to " + temp);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        Report("Leaderboard could not be saved to " + path_ + ": " + ec.message());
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
    if (!loaded_) Load();
    auto it = best_.find(leaderboardId);
    bool saved = true;
    if (it == best_.end() || score > it->second) {
        best_[leaderboardId] = score;
        saved = Save();
    }
    if (done) done(saved);
}

int32_t LocalLeaderboard::Best(const std::string& leaderboardId) const {
    auto it = best_.find(leaderboardId);
    return it == best_.end() ? 0 : it->second;
}

} // namespace bb

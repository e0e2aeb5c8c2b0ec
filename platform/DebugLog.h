// The debug log: plain text lines, kept in order for tests and the state dump.
//
// Safe to call from any thread (service callbacks may write from their own). Lines are kept until
// Clear(); a window run also echoes them to standard error.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

class DebugLog {
public:
    void Log(std::string_view line);
    /// Same as Log; the level is shown in the echo only, the kept line is the text itself.
    void Warning(std::string_view line);
    void Error(std::string_view line);

    /// A copy, so the caller never reads while another thread appends.
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view line) const;
    size_t Count(std::string_view line) const;
    void Clear();
    void SetEcho(bool echo);

private:
    void Append(std::string_view level, std::string_view line);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool echo_ = false;
};

} // namespace bb

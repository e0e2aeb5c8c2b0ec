// The debug log: plain text lines, kept in order for tests and the state dump.
//
// Safe to call from any thread (service callbacks may write from their own). The latest kKept lines
// are kept until Clear(), so a long session's log does not grow without end; a window run also
// echoes every line to standard error.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeptRing.h"

namespace bb {

class DebugLog {
public:
    void Log(std::string_view line);
    /// Same as Log; the level is shown in the echo only, the kept line is the text itself.
    void Warning(std::string_view line);
    void Error(std::string_view line);

    static constexpr size_t kKept = 4096;

    /// A copy, oldest first, so the caller never reads while another thread appends.
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view line) const;
    size_t Count(std::string_view line) const;
    void Clear();
    void SetEcho(bool echo);

private:
    void Append(std::string_view level, std::string_view line);

    mutable std::mutex mutex_;
    KeptRing<std::string> lines_{kKept};
    bool echo_ = false;
};

} // namespace bb

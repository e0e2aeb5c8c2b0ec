/*
 * Keeps recent lines in a ring behind one mutex, which appending, reading, clearing and switching
 * the echo all take.
 */
#include "platform/DebugLog.h"

#include <algorithm>
#include <cstdio>

namespace bb {

void DebugLog::Log(std::string_view line) {
    Append("log", line);
}
void DebugLog::Warning(std::string_view line) {
    Append("warning", line);
}
void DebugLog::Error(std::string_view line) {
    Append("error", line);
}

void DebugLog::Append(std::string_view level, std::string_view line) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copies the text, so the caller's view need not outlive the call.
    lines_.Next().assign(line.data(), line.size());
    if (echo_) {
        // A string_view need not end in a zero, so each length is passed along with its pointer.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
                     static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> DebugLog::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.InOrder();
}

// Matches whole lines, not parts of them. Count takes the lock; the mutex is not recursive, so it
// must not be held here as well.
bool DebugLog::Contains(std::string_view line) const {
    return Count(line) > 0;
}

size_t DebugLog::Count(std::string_view line) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count(lines_.Items().begin(), lines_.Items().end(), line));
}

void DebugLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.Clear();
}

void DebugLog::SetEcho(bool echo) {
    std::lock_guard<std::mutex> lock(mutex_);
    echo_ = echo;
}

} // namespace bb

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
    if (lines_.size() < kKept) {
        lines_.emplace_back(line);
    } else {
        lines_[next_].assign(line.data(), line.size());
        next_ = (next_ + 1) % kKept;
    }
    if (echo_) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
                     static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> DebugLog::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> inOrder(lines_.begin() + static_cast<std::ptrdiff_t>(next_), lines_.end());
    inOrder.insert(inOrder.end(), lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(next_));
    return inOrder;
}

bool DebugLog::Contains(std::string_view line) const {
    return Count(line) > 0;
}

size_t DebugLog::Count(std::string_view line) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

void DebugLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    next_ = 0;
}

void DebugLog::SetEcho(bool echo) {
    std::lock_guard<std::mutex> lock(mutex_);
    echo_ = echo;
}

} // namespace bb

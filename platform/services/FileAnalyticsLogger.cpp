#include "platform/services/FileAnalyticsLogger.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/FileIo.h"

namespace bb {

FileAnalyticsLogger::FileAnalyticsLogger(std::string path) : path_(std::move(path)) {}

FileAnalyticsLogger::~FileAnalyticsLogger() {
    WaitForCheck();
}

void FileAnalyticsLogger::WaitForCheck() {
    if (check_.joinable()) check_.join();
}

AnalyticsStatus FileAnalyticsLogger::Check() {
    if (path_.empty()) return AnalyticsStatus::UnavailableMissing;
    std::lock_guard<std::mutex> lock(mutex_);
    // Appending nothing creates the file if need be (owner-only) and changes nothing in it.
    std::string why;
    return FileIo::Append(path_, "", why) ? AnalyticsStatus::Available : AnalyticsStatus::UnavailableInvalid;
}

void FileAnalyticsLogger::CheckAndFixDependenciesAsync(std::function<void(AnalyticsStatus)> done) {
    // One check at a time: a second start waits for the first to finish.
    if (check_.joinable()) check_.join();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A wasm build without threads aborts on std::thread: the check runs here instead.
    AnalyticsStatus status = Check();
    if (done) done(status);
#else
    check_ = std::thread([this, done = std::move(done)] {
        AnalyticsStatus status = Check();
        if (done) done(status);
    });
#endif
    // Waited for at once: the check is one file open, and a replay must write its log line at the
    // same frame every time. Natively, callers still get the completion on another thread.
    WaitForCheck();
}

AnalyticsApp FileAnalyticsLogger::DefaultInstance() {
    return AnalyticsApp{"[DEFAULT]"};
}

void FileAnalyticsLogger::LogEvent(const std::string& name) {
    if (path_.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    nlohmann::json line = {{"event", name}, {"seq", ++sequence_}, {"time", seconds}};
    // An event that cannot be written is dropped: analytics never change play.
    std::string why;
    FileIo::Append(path_, line.dump() + "\n", why);
}

} // namespace bb

#include "app/ScriptRecorder.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace bb {

bool ScriptRecorder::Open(const std::string& path, const std::vector<std::string>& header, std::string& why) {
    errno = 0;
    out_.open(path, std::ios::out | std::ios::trunc);
    if (out_) {
        for (const std::string& line : header)
            Comment(line);
        // Written through now: a disk that takes no bytes says so before the game is played.
        out_.flush();
        if (out_) return true;
    }
    why = errno != 0 ? std::strerror(errno) : "the write failed";
    out_.close();
    return false;
}

void ScriptRecorder::Comment(const std::string& text) {
    if (out_.is_open()) out_ << "# " << text << "\n";
}

void ScriptRecorder::FlushWait() {
    if (idleFrames_ == 0 || !out_.is_open()) return;
    // Enough digits that the wait reads back as the same whole number of frames.
    std::ostringstream s;
    // For example, 90 idle frames give "wait 1.5" and 100 give "wait 1.66666666667".
    s.precision(12);
    s << "wait " << static_cast<double>(idleFrames_) / 60.0 << "\n";
    out_ << s.str();
    idleFrames_ = 0;
}

void ScriptRecorder::Input(const std::string& line) {
    FlushWait();
    if (out_.is_open()) out_ << line << "\n";
    frameTaken_ = true;
}

void ScriptRecorder::Instant(const std::string& line) {
    FlushWait();
    if (out_.is_open()) out_ << line << "\n";
}

void ScriptRecorder::FrameDone() {
    if (frameTaken_)
        frameTaken_ = false;
    else
        idleFrames_ += 1;
}

bool ScriptRecorder::Close() {
    // Closing a recorder that was not opened counts as success.
    if (!out_.is_open()) return true;
    FlushWait();
    out_.flush();
    const bool good = out_.good();
    out_.close();
    return good;
}

} // namespace bb

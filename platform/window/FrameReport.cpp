#include "platform/window/FrameReport.h"

#include <algorithm>
#include <cstdio>

namespace bb {

namespace {
double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
} // namespace

void FrameReport::Shown() {
    const auto now = std::chrono::steady_clock::now();
    if (frames_++ == 0) {
        firstMs_ = Ms(now - started_);
        cpuAtFirst_ = std::clock();
    } else {
        longestMs_ = std::max(longestMs_, Ms(now - workStart_));
    }
    if (resumeFramesLeft_ > 0) {
        --resumeFramesLeft_;
        resumed_ = true;
        longestResumeMs_ = std::max(longestResumeMs_, Ms(now - workStart_));
    }
    cpuAtLast_ = std::clock();
}

std::string FrameReport::Line(const std::string& renderer) const {
    const double cpuMs = static_cast<double>(cpuAtLast_ - cpuAtFirst_) * 1000.0 / CLOCKS_PER_SEC;
    const double perFrame = frames_ > 1 ? cpuMs / static_cast<double>(frames_ - 1) : 0.0;
    char line[160];
    std::snprintf(line, sizeof line,
                  "first frame after %.1f ms; %ld frames; longest frame %.1f ms; CPU %.2f ms per frame",
                  firstMs_, frames_, longestMs_, perFrame);
    std::string text = "frame report (" + renderer + "): " + line;
    if (resumed_) {
        char resume[64];
        std::snprintf(resume, sizeof resume, "; longest frame on resuming %.1f ms", longestResumeMs_);
        text += resume;
    }
    return text;
}

} // namespace bb

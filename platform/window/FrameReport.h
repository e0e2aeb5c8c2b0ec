// Figures of a window run, for measuring it from the outside: time to the first frame shown, the
// longest frame (the work between two paced waits), and the process's CPU time per frame.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace bb {

class FrameReport {
public:
    explicit FrameReport(std::chrono::steady_clock::time_point started) : started_(started) {}

    /// A frame has just been shown.
    void Shown();
    /// The frame about to be shown ended a pause: it and the next are measured on their own too.
    void Resumed() { resumeFramesLeft_ = 2; }
    /// The pacer has waited; the next frame's work starts now.
    void Paced() { workStart_ = std::chrono::steady_clock::now(); }
    /// "frame report (RENDERER): first frame after X ms; N frames; longest frame Y ms; CPU Z ms
    /// per frame", and after a resume "; longest frame on resuming W ms"
    std::string Line(const std::string& renderer) const;

private:
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point workStart_{};
    double firstMs_ = 0;
    double longestMs_ = 0;
    long frames_ = 0;
    int resumeFramesLeft_ = 0;
    bool resumed_ = false;
    double longestResumeMs_ = 0;
    std::clock_t cpuAtFirst_ = 0;
    std::clock_t cpuAtLast_ = 0;
};

} // namespace bb

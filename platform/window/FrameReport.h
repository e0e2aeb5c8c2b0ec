// Figures of a window run, for measuring it from the outside: time to the first frame shown, the
// longest frame (the work between two paced waits), and the process's CPU time per frame. Then
// what used to hold frames, counted where it happens rather than timed, so that a loaded machine
// reads the same: frames held for a painting, frames that waited for another program's lock on
// the saved progress, the full-screen changes, and how far the first frame after RESUME moved the
// game. The test suite checks the counts; the figure scripts read the times.
#pragma once

#include <algorithm>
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
    /// The frame about to be shown was held: for a painting on another thread, and or for another
    /// program's lock on the store (`lockMs`: the waits asked for, 0 when it did not wait).
    void Held(bool forPainting, double lockMs);
    /// The window's full-screen changes over the run: how many were made, the most made in one
    /// frame, and how many times the window came to cover its whole display.
    void SetFullscreen(int changes, int mostInAFrame, int displayCovered);
    /// The first frame after a RESUME moved the game by `frames` frames of 1/60 s; the most of
    /// every resume is reported.
    void ResumeMoved(double frames) { resumeMovedFrames_ = std::max(resumeMovedFrames_, frames); }
    /// "frame report (RENDERER): first frame after X ms; N frames; longest frame Y ms; CPU Z ms
    /// per frame", after a resume "; longest frame on resuming W ms", then "; frames held for
    /// painting A; frames waiting for the store's lock B (L ms asked); full-screen changes C (most
    /// in a frame D, whole display covered E times)", and after a resume "; first frame after
    /// RESUME moved the game F frames" (the most of all resumes)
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
    long paintingHolds_ = 0;
    long lockWaits_ = 0;
    double lockWaitMs_ = 0;
    int fullscreenChanges_ = 0;
    int mostFullscreenChanges_ = 0;
    int displayCovered_ = 0;
    double resumeMovedFrames_ = -1;
};

} // namespace bb

/*
 * Gathers a window run's timings and hold counts, then formats them as one line of text. Paced
 * stamps the start of a frame's work and Shown measures from that stamp, so a missed Paced makes
 * the next figure span more than one frame. Line only reads the totals, so calling it changes
 * nothing.
 */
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
    // The first frame is timed from started_ and kept out of longestMs_, so slow start-up cannot
    // mask a later slow frame.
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

void FrameReport::Held(bool forPainting, double lockMs) {
    if (forPainting) ++paintingHolds_;
    // A frame held for both reasons counts in both totals.
    if (lockMs > 0) {
        ++lockWaits_;
        lockWaitMs_ += lockMs;
    }
}

void FrameReport::SetFullscreen(int changes, int mostInAFrame, int displayCovered) {
    fullscreenChanges_ = changes;
    mostFullscreenChanges_ = mostInAFrame;
    displayCovered_ = displayCovered;
}

std::string FrameReport::Line(const std::string& renderer) const {
    const double cpuMs = static_cast<double>(cpuAtLast_ - cpuAtFirst_) * 1000.0 / CLOCKS_PER_SEC;
    // N frames span N - 1 intervals after the first: 500 ms of CPU over 101 frames gives 5.00 ms.
    // A single frame gives 0, avoiding a division by zero.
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
    char counts[256];
    std::snprintf(counts, sizeof counts,
                  "; frames held for painting %ld; frames waiting for the store's lock %ld (%.0f ms asked); "
                  "full-screen changes %d (most in a frame %d, whole display covered %d times)",
                  paintingHolds_, lockWaits_, lockWaitMs_, fullscreenChanges_, mostFullscreenChanges_,
                  displayCovered_);
    text += counts;
    // The starting value of -1 means no resume was reported; a move of 0 frames is still printed.
    if (resumeMovedFrames_ >= 0) {
        char moved[80];
        std::snprintf(moved, sizeof moved, "; first frame after RESUME moved the game %.2f frames",
                      resumeMovedFrames_);
        text += moved;
    }
    return text;
}

} // namespace bb

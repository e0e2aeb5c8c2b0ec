// Holds a frame-rate cap for a backend that is called once per screen refresh (the browser's
// animation frames) instead of sleeping until a frame is due, as the window's FramePacer does.
//
// Due times step by the cap's period, so any screen at least as fast as the cap gets the cap's
// rate on average (a 90 Hz screen runs two frames in every three refreshes, not one in two). A
// refresh a little early still runs: refresh times jitter. After a stall (a hidden tab) due times
// start again from now instead of catching up with a burst of frames.
#pragma once

namespace bb {

class RefreshPacer {
public:
    /// A refresh this many milliseconds before its frame is due runs it.
    static constexpr double kSlackMs = 2.0;

    /// Whether the refresh at `ms` (a clock in milliseconds) runs a frame under a cap of `fps`
    /// (none for fps <= 0); when it does, `seconds` is the real time since the last frame run (one
    /// period for the first). The engine clamps a long step itself (GameTime::maximumDeltaTime).
    bool Due(double ms, int fps, float& seconds);
    /// Forgets the last frame: the next refresh runs one, one period long (after a pause).
    void Restart() { started_ = false; }

private:
    bool started_ = false;
    double last_ = 0.0;
    double due_ = 0.0;
};

} // namespace bb

// Steps the game in exact frames for a backend that is called once per screen refresh (the
// browser's animation frames) instead of sleeping until a frame is due, as the window's FramePacer
// does: each refresh runs the whole frames that came due since the last one.
//
// Due times step by the cap's period, so a screen at least as fast as the cap gets the cap's rate
// on average (a 90 Hz screen runs one frame in two refreshes out of three, not one in two), and a
// slower one runs several a refresh (a 30 Hz screen two): the game's clock keeps real time in whole
// frames, the same frames a headless run plays, so a run played in the page replays to the bit. A
// refresh a little early still runs: refresh times jitter. A refresh runs at most
// kMaxFramesPerRefresh: a machine too slow for that slows the game rather than falling further
// behind with every refresh. After a stall (a hidden tab) due times start again from now instead
// of catching up.
#pragma once

namespace bb {

class RefreshPacer {
public:
    /// A refresh this many milliseconds before its frame is due runs it.
    static constexpr double kSlackMs = 2.0;
    /// The most frames a refresh runs (at a cap of 60, a screen or machine of 10 refreshes a second
    /// still plays at full speed).
    static constexpr int kMaxFramesPerRefresh = 6;

    /// The frames the refresh at `ms` (a clock in milliseconds) runs under a cap of `fps` frames a
    /// second; one a refresh for fps <= 0 (no cap). The first refresh runs one.
    int FramesDue(double ms, int fps);
    /// Forgets the schedule: the next refresh runs one frame (after a pause).
    void Restart() { started_ = false; }

private:
    bool started_ = false;
    double due_ = 0.0;
};

} // namespace bb

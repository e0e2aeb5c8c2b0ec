// The device's vibration motor: one pulse of a number of milliseconds. Devices without a motor, or
// with vibration switched off by the user, simply do nothing; the game is never told.
//
// Every pulse asked for is counted here, whatever the device does with it, so a headless run can
// show how many pulses the game gave.
#pragma once

#include <cstdint>

namespace bb {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    void Vibrate(int milliseconds) {
        ++pulses_;
        Pulse(milliseconds);
    }
    uint64_t pulses() const { return pulses_; }

protected:
    virtual void Pulse(int milliseconds) = 0;

private:
    uint64_t pulses_ = 0;
};

/// No motor: counts and does nothing (headless runs and tests).
class NullVibrator : public Vibrator {
protected:
    void Pulse(int) override {}
};

} // namespace bb

// The phone's vibration through the browser's vibrate call, where the browser has one (not every
// one does; desktops and some phones ignore it).
#pragma once

#include "platform/services/Vibrator.h"

namespace bb {

class WebVibrator : public Vibrator {
protected:
    void Pulse(int milliseconds) override;
};

} // namespace bb

/*
 * Hands the pulse length to the page's script, negative lengths as zero.
 */
#include "platform/web/WebVibrator.h"

// services.js
extern "C" void bb_vibrate(int milliseconds);

namespace bb {

void WebVibrator::Pulse(int milliseconds) {
    bb_vibrate(milliseconds > 0 ? milliseconds : 0);
}

} // namespace bb

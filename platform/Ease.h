// Easing curves of tweens. The default is out-quad; out-back overshoots by 1.70158.
#pragma once

namespace bb {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack };

/// Maps progress 0..1 to eased progress; exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

} // namespace bb

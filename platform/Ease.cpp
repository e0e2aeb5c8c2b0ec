/*
 * Turns tween progress into an eased value, with one formula per curve.
 */
#include "platform/Ease.h"

namespace bb {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::InOutQuad: {
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * u * u;
        // Second half: t = 0.75 gives u = 0.5 here and 0.875 as the result.
        u -= 1.0f;
        return -0.5f * (u * (u - 2.0f) - 1.0f);
    }
    case Ease::OutBack: {
        constexpr float s = 1.70158f;
        float u = t - 1.0f;
        // Passes 1 before settling: t = 0.5 gives u = -0.5 and 0.25 * 0.35079 + 1, about 1.088.
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    }
    return t;
}

} // namespace bb

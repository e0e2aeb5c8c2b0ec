// Shared steps of the area effects: hitting a box of the field and the laser beam's
// flash. Free functions, so each effect class stays one small file.
#pragma once

#include "platform/Color.h"
#include "platform/Vec3.h"

namespace bb {

class Behaviour;
class SpriteRenderer;
class Transform;

namespace area {

/// Laser yellow.
inline constexpr Color kLazerColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

/// One point off a box of the field, through whichever box class it carries.
void HitBox(Transform& box);

enum class BeamAxis { Horizontal, Vertical };
/// Shows a beam at full yellow across the field and fades and thins it over 0.3 s. With
/// `deactivates`, the end of the thinning switches `effect`'s object off, back into its pool.
void FlashBeam(Behaviour& effect, SpriteRenderer& beam, BeamAxis axis, bool deactivates);

} // namespace area
} // namespace bb

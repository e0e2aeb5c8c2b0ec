// What square and circle boxes share: the label, the hit pulse, the explosion and leaving the field.
// Both box classes call these so the two shapes cannot drift apart.
#pragma once

#include <cstdint>

namespace bb {

class Behaviour;
class Collider2D;
class SpriteRenderer;
class Text;

namespace box {

void ShowPoints(Text* label, int32_t hp);
/// Body back at scale 1 and full opacity, label at scale 1: a pulse cut short by the explosion or by
/// the pool must not show on the next box.
void ResetLook(Behaviour& box, SpriteRenderer* body, Text* label);
void HitPulse(Behaviour& box, SpriteRenderer* body, Text* label);
/// One point off: "hit", then the new points with the pulse, or an empty label for the last point.
/// True when that hit took the last point (the caller schedules its explosion); a box with no points
/// left ignores the hit and plays nothing.
bool TakeHit(Behaviour& box, int32_t& hp, SpriteRenderer* body, Text* label);
/// Sound, collider off, out of the field list, shrink and back to the pool, effect by kind, and the
/// special count.
void Explode(Behaviour& box, Collider2D* collider, bool isDouble, bool isSpecial);
void RemoveSilently(Behaviour& box);

} // namespace box
} // namespace bb

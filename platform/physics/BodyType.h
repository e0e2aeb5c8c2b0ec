#pragma once

#include <cstdint>

namespace bb::phys {

/// Static bodies never move during a step (the game moves them between steps). Dynamic bodies
/// move with their velocity and carry at most one circle collider: the ball.
enum class BodyType : uint8_t { Static, Dynamic };

} // namespace bb::phys

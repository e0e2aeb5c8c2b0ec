#pragma once

#include <cstdint>

namespace bb::phys {

/// Boxes are axis-aligned: nothing in the game rotates.
enum class ShapeType : uint8_t { Box, Circle };

} // namespace bb::phys

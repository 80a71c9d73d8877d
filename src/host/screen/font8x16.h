#pragma once
// The 8x16 font the window draws the grid with, in code page 437 order.
#include <array>
#include <cstdint>

namespace votri {

using Glyph = std::array<std::uint8_t, 16>;
extern const std::array<Glyph, 256> kFont8x16;

}  // namespace votri

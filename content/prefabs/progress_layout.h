#pragma once
// Where the stage map puts its 18 planet slots (world units from the panel's centre; slot 1 first). The map's
// card art draws its path through the same points (assets/art/src/progress.cpp keeps a copy).
#include <array>

#include "engine/core/math.h"

namespace content {

// A winding path from the bottom left up to the top: rows of three, every other row right to left.
inline constexpr std::array<eng::Vec2, 18> kMapSlots = [] {
  std::array<eng::Vec2, 18> s{};
  constexpr float kX[3] = {-4.1f, 0.f, 4.1f};
  for (int i = 0; i < 18; ++i) {
    const int row = i / 3, col = i % 3;
    s[size_t(i)] = {kX[row % 2 == 0 ? col : 2 - col], -7.2f + 2.7f * float(row)};
  }
  return s;
}();
inline constexpr float kMapPlanetSize = 2.0f;
inline constexpr float kMapNumberDrop = 1.38f;  // stage number below its planet
inline constexpr float kMapModeY = 8.75f;
inline constexpr float kMapOkY = -10.35f;

}  // namespace content

// The lighting table of the 256-colour texture modes: 33 levels by 256 colours,
// each entry the palette index that best shows a colour at a light level.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace litetable {

constexpr int kLevels = 33;

// Palette entries as the VGA shows them: red, green and blue levels 0 to 63.
using Palette6 = std::array<std::array<uint8_t, 3>, 256>;

// The index whose colour is nearest (squared distance of the levels) to colour
// c scaled by level / 32, the lowest index on ties. Integers only: both sides
// are compared at 32 times their size.
inline uint8_t nearestIndex(const Palette6& palette, int colour, int level) {
  long best = -1;
  int bestIndex = 0;
  for (int i = 0; i < 256; ++i) {
    long distance = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const long d =
          32L * palette[i][channel] - static_cast<long>(level) * palette[colour][channel];
      distance += d * d;
    }
    if (best < 0 || distance < best) {
      best = distance;
      bestIndex = i;
    }
  }
  return static_cast<uint8_t>(bestIndex);
}

// Row l (0 to 32) first, 256 bytes a row.
inline std::vector<uint8_t> buildTable(const Palette6& palette) {
  std::vector<uint8_t> table;
  table.reserve(kLevels * 256);
  for (int level = 0; level < kLevels; ++level) {
    for (int colour = 0; colour < 256; ++colour) {
      table.push_back(nearestIndex(palette, colour, level));
    }
  }
  return table;
}

}  // namespace litetable

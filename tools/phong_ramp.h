// The Gouraud palette of shading mode 7: a smooth ramp of one colour from
// black, whose top fades into a white highlight, written in the three-line
// header layout the viewer reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace phong {

using Entry = std::array<int, 3>;

// Entry i for a base colour: the colour scaled by i / 255, blended towards
// white over the top quarter of the ramp. Lit faces use entries 51 to 255.
inline Entry rampEntry(int i, int red, int green, int blue) {
  const double t = i / 255.0;
  const double highlight = t > 0.75 ? ((t - 0.75) / 0.25) * ((t - 0.75) / 0.25) : 0.0;
  const int base[3] = {red, green, blue};
  Entry entry{};
  for (int channel = 0; channel < 3; ++channel) {
    const double value = base[channel] * t * (1.0 - highlight) + 255.0 * highlight;
    entry[channel] = static_cast<int>(value + 0.5);
  }
  return entry;
}

inline std::string paletteText(int red, int green, int blue) {
  std::string text = "JASC-PAL\n0100\n256\n";
  for (int i = 0; i < 256; ++i) {
    const Entry entry = rampEntry(i, red, green, blue);
    text += std::to_string(entry[0]) + " " + std::to_string(entry[1]) + " " +
            std::to_string(entry[2]) + "\n";
  }
  return text;
}

}  // namespace phong

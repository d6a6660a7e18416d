// The colour map of an uncompressed colour-mapped 8-bit TGA with 24-bit
// entries, reduced to the VGA's 6-bit levels as the viewer loads it.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "litetable_rule.h"

namespace litetable {

// False when the file cannot be read or is not an image of that kind. The map
// is taken as 256 entries from just after the image ID; entries beyond the
// end of the file stay black.
inline bool readTgaPalette(const std::string& path, Palette6& palette) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (bytes.size() < 18) return false;
  if (bytes[2] != 1 || bytes[16] != 8 || bytes[7] != 24) return false;
  const size_t start = 18 + bytes[0];
  palette = {};
  for (size_t entry = 0; entry < 256; ++entry) {
    const size_t at = start + entry * 3;
    if (at + 3 > bytes.size()) break;
    palette[entry] = {static_cast<uint8_t>(bytes[at + 2] >> 2),
                      static_cast<uint8_t>(bytes[at + 1] >> 2),
                      static_cast<uint8_t>(bytes[at] >> 2)};
  }
  return true;
}

}  // namespace litetable

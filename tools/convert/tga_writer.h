// Uncompressed colour-mapped 8-bit TGA files with a 256-entry 24-bit colour
// map, the one kind of image the viewer reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace convert {

using Palette8 = std::array<std::array<uint8_t, 3>, 256>;  // red, green, blue

// An image of palette indices, top row first.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
};

// The file's bytes. The rows are stored bottom row first with the origin at
// the bottom left (descriptor 0), as TGA files usually are, so that the
// viewer, which takes rows in file order, puts mapping coordinate v = 0 on the
// image's bottom row, where other programs put it too.
std::string tgaFileBytes(const IndexedImage& image, const Palette8& palette);

}  // namespace convert

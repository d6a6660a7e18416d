#include "tga_writer.h"

namespace convert {

std::string tgaFileBytes(const IndexedImage& image, const Palette8& palette) {
  std::string bytes;
  auto add8 = [&bytes](int value) { bytes.push_back(static_cast<char>(value & 0xFF)); };
  auto add16 = [&add8](int value) {
    add8(value);
    add8(value >> 8);
  };
  add8(0);     // no image ID
  add8(1);     // a colour map follows
  add8(1);     // uncompressed, colour-mapped
  add16(0);    // first colour-map entry
  add16(256);  // colour-map entries
  add8(24);    // bits per colour-map entry
  add16(0);    // x origin
  add16(0);    // y origin
  add16(image.width);
  add16(image.height);
  add8(8);  // bits per pixel
  add8(0);  // bottom-left origin
  for (const auto& entry : palette) {
    add8(entry[2]);
    add8(entry[1]);
    add8(entry[0]);
  }
  for (int row = image.height - 1; row >= 0; --row) {
    const char* first = reinterpret_cast<const char*>(image.indices.data()) +
                        static_cast<size_t>(row) * image.width;
    bytes.append(first, static_cast<size_t>(image.width));
  }
  return bytes;
}

}  // namespace convert

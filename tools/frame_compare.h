// Reading PNG frames as 0xRRGGBB pixels and listing the pixels in which two
// frames differ.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace frames {

struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // row after row
};

// Any PNG (palette, grey or true colour), alpha dropped. False when unreadable.
inline bool readPng(const std::string& path, Frame& frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    frame.pixels[i] =
        (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  }
  return true;
}

struct Difference {
  int x, y;
  uint32_t first, second;
};

// The differing pixels of two frames of the same size, in row order.
inline std::vector<Difference> differences(const Frame& a, const Frame& b) {
  std::vector<Difference> found;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const size_t i = static_cast<size_t>(y) * a.width + x;
      if (a.pixels[i] != b.pixels[i]) found.push_back({x, y, a.pixels[i], b.pixels[i]});
    }
  }
  return found;
}

}  // namespace frames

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

// How a small frame is shown in a larger one: each pixel a block of xTimes by
// yTimes pixels, the top left corner at (left, top), black around it.
struct Placement {
  int left = 0, top = 0, xTimes = 1, yTimes = 1;
};

// The small frame as the placement shows it in a frame of width x height
// (the parts that fall outside are cut off).
inline Frame placed(const Frame& small, const Placement& place, int width, int height) {
  Frame big{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)};
  for (int y = 0; y < height; ++y) {
    const int sy = y - place.top;
    if (sy < 0 || sy >= small.height * place.yTimes) continue;
    for (int x = 0; x < width; ++x) {
      const int sx = x - place.left;
      if (sx < 0 || sx >= small.width * place.xTimes) continue;
      big.pixels[static_cast<size_t>(y) * width + x] =
          small.pixels[static_cast<size_t>(sy / place.yTimes) * small.width + sx / place.xTimes];
    }
  }
  return big;
}

}  // namespace frames

// The sample textures: one shared 256-colour palette of four hue ramps, a
// checker board and a brick wall drawn in it, and an 8-bit colour-mapped TGA
// writer.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace samples {

using Rgb = std::array<uint8_t, 3>;
using Palette = std::array<Rgb, 256>;

// Entry 64 k + j is hue k at brightness j / 63: grey, brick red, blue, yellow.
// Each hue has its own dark shades, so that lighting finds close colours.
inline Palette sharedPalette() {
  const int hues[4][3] = {{255, 255, 255}, {190, 70, 45}, {50, 100, 220}, {245, 205, 60}};
  Palette palette{};
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < 64; ++j) {
      for (int channel = 0; channel < 3; ++channel) {
        palette[64 * k + j][channel] = static_cast<uint8_t>((hues[k][channel] * j + 31) / 63);
      }
    }
  }
  return palette;
}

constexpr int kTextureSize = 64;
constexpr uint8_t kCheckerBlue = 128 + 63;
constexpr uint8_t kCheckerYellow = 192 + 63;
constexpr uint8_t kMortar = 40;

struct Image {
  int width, height;
  std::vector<uint8_t> pixels;  // row after row, top row first
};

// Eight by eight squares of blue and yellow.
inline Image checkerImage() {
  Image image{kTextureSize, kTextureSize, {}};
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      image.pixels.push_back(((x / 8 + y / 8) % 2) ? kCheckerYellow : kCheckerBlue);
    }
  }
  return image;
}

// Rows of bricks 16 pixels high and 32 wide, every other row shifted by half a
// brick, with two pixels of grey mortar; each brick has its own shade of red.
inline Image bricksImage() {
  Image image{kTextureSize, kTextureSize, {}};
  for (int y = 0; y < kTextureSize; ++y) {
    const int row = y / 16;
    const int shift = (row % 2) ? 16 : 0;
    for (int x = 0; x < kTextureSize; ++x) {
      const int column = ((x + shift) / 32) % 2;
      const bool mortar = (y % 16) < 2 || ((x + shift) % 32) < 2;
      const int shade = 50 + (row * 5 + column * 7) % 14;
      image.pixels.push_back(mortar ? kMortar : static_cast<uint8_t>(64 + shade));
    }
  }
  return image;
}

// An uncompressed colour-mapped TGA (type 1) with a 256-entry 24-bit colour map
// stored blue, green, red, and the rows top first.
inline std::vector<uint8_t> tgaBytes(const Image& image, const Palette& palette) {
  std::vector<uint8_t> bytes = {0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0};
  auto add16 = [&bytes](int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  };
  add16(image.width);
  add16(image.height);
  bytes.push_back(8);     // bits per pixel
  bytes.push_back(0x20);  // top-left origin
  for (const Rgb& entry : palette) {
    bytes.push_back(entry[2]);
    bytes.push_back(entry[1]);
    bytes.push_back(entry[0]);
  }
  bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
  return bytes;
}

inline bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The material list of the samples.
inline std::string texturesDat() {
  return "; Material list of the sample scenes: \"material name\" image file\n"
         "\"CHECKER\" CHECKER.TGA\n"
         "\"BRICKS\"  BRICKS.TGA\n";
}

}  // namespace samples

// PNG capture files read back as written: palette images and RGB images.
#include "host/png_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/console_host.h"
#include "pc/machine.h"

namespace {

// The process id keeps test runs going on at the same time apart, and the caller's name keeps the
// tests of one run apart.
std::string tempPath(const char* name) {
  return "/tmp/trovak-png-" + std::to_string(getpid()) + "-" + name + ".png";
}

TEST(PngFile, PaletteRoundTrip) {
  const int width = 7, height = 3, stride = 9;  // rows wider than the picture
  // The two bytes past each row hold 0xEE (238). No pixel has that value, so it would show below
  // if the writer took padding for picture.
  std::vector<uint8_t> indices(stride * height, 0xEE);
  for (int y = 0; y < height; ++y) {
    // Every pixel differs and fits a byte: the last, at row 2, column 6, is 86.
    for (int x = 0; x < width; ++x) indices[y * stride + x] = static_cast<uint8_t>(y * 40 + x);
  }
  std::vector<uint8_t> palette(768);
  // The cast wraps: entry byte 37 is 259, kept as 3.
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);
  std::string path = tempPath("palette");
  ASSERT_TRUE(host::writePalettePng(path, width, height, indices.data(), stride, palette.data()));
  host::PngImage image;
  ASSERT_TRUE(host::readPng(path, image));
  // Removed before the picture is checked, so a failing ASSERT there leaves no file behind.
  unlink(path.c_str());
  EXPECT_TRUE(image.paletted);
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  EXPECT_EQ(image.palette, palette);
  for (int y = 0; y < height; ++y) {
    // The picture read back is packed: row 1 starts at index 7, not at 9 as in the source.
    for (int x = 0; x < width; ++x) EXPECT_EQ(image.indices[y * width + x], y * 40 + x);
  }
}

TEST(PngFile, RgbRoundTrip) {
  const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0};
  std::string path = tempPath("rgb");
  ASSERT_TRUE(host::writeRgbPng(path, 3, 2, pixels.data()));
  host::PngImage image;
  ASSERT_TRUE(host::readPng(path, image));
  unlink(path.c_str());
  EXPECT_FALSE(image.paletted);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, pixels);
}

TEST(PngFile, DisplayCapturesConvertTheDacToEightBits) {
  uint8_t dac[768] = {};
  const uint8_t levels[] = {0, 1, 31, 32, 62, 63};
  // Fills entry 0 with 0, 1, 31 and entry 1 with 32, 62, 63.
  for (int i = 0; i < 6; ++i) dac[i] = levels[i];
  uint8_t indices[2] = {0, 1};
  pc::DisplayView view;
  view.width = 2;
  view.height = 1;
  view.bitsPerPixel = 8;
  view.pixels = indices;
  view.bytesPerLine = 2;
  view.dac = dac;
  std::string path = tempPath("display");
  ASSERT_TRUE(host::writeDisplayPng(path, view));
  host::PngImage image;
  ASSERT_TRUE(host::readPng(path, image));
  unlink(path.c_str());
  // Must hold before six palette bytes are read. For example 31 gives 124 | 1 = 125, and 32 gives
  // 128 | 2 = 130.
  ASSERT_TRUE(image.paletted);
  // (v << 2) | (v >> 4)
  EXPECT_EQ(std::vector<uint8_t>(image.palette.begin(), image.palette.begin() + 6),
            (std::vector<uint8_t>{0, 4, 125, 130, 251, 255}));
}

TEST(PngFile, MissingFileIsNotRead) {
  host::PngImage image;
  EXPECT_FALSE(host::readPng("/nonexistent/trovak.png", image));
}

}  // namespace

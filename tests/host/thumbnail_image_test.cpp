// The thumbnail's picture: the display at 4:3, scaled down by the area each
// pixel covers, averaged in linear light; and the frame that shows nothing.
#include "host/thumbnail_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A 32-bit display of width x height filled with rgb.
struct TrueColourDisplay {
  TrueColourDisplay(int width, int height, uint32_t rgb)
      : pixels(static_cast<size_t>(width) * height, rgb) {
    view.width = width;
    view.height = height;
    view.bitsPerPixel = 32;
    view.bytesPerLine = static_cast<size_t>(width) * 4;
    view.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
  }
  void set(int x, int y, uint32_t rgb) { pixels[static_cast<size_t>(y) * view.width + x] = rgb; }
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, stored as the machine stores them
  pc::DisplayView view;
};

uint8_t encoded(double linear) {
  const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(c * 255));
}

TEST(ThumbnailImage, SizesFitTheSquareAtFourThirds) {
  const struct {
    int width, height, size;
    int expectedWidth, expectedHeight;
  } cases[] = {
      {640, 480, 128, 128, 96},  {640, 480, 256, 256, 192},  {640, 480, 100, 100, 75},
      {640, 480, 640, 640, 480}, {640, 480, 1024, 640, 480},  // never larger than the display
      {640, 480, 1, 1, 1},       {320, 200, 128, 128, 96},    // non-square pixels at 4:3
      {320, 200, 512, 320, 240},
  };
  for (const auto& c : cases) {
    TrueColourDisplay display(c.width, c.height, 0x336699);
    const host::RgbPicture picture = host::scaleToFit(display.view, c.size);
    EXPECT_EQ(picture.width, c.expectedWidth) << c.width << "x" << c.height << " " << c.size;
    EXPECT_EQ(picture.height, c.expectedHeight) << c.width << "x" << c.height << " " << c.size;
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(picture.width) * picture.height);
    for (uint32_t rgb : picture.pixels) ASSERT_EQ(rgb, 0x336699u);  // one colour stays itself
  }
}

TEST(ThumbnailImage, EachPixelAveragesTheAreaItCoversInLinearLight) {
  // Black and white pixels in a fine checker: half the light, which is
  // sRGB level 188, not the 128 of averaged levels.
  TrueColourDisplay checker(640, 480, 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = (y & 1); x < 640; x += 2) checker.set(x, y, 0xFFFFFF);
  }
  for (uint32_t rgb : host::scaleToFit(checker.view, 320).pixels) ASSERT_EQ(rgb, 0xBCBCBCu);

  // One white column in 6.4 (640 to 100 across): its share of the light, and
  // only in the thumbnail's pixels that cover it.
  TrueColourDisplay line(640, 480, 0);
  for (int y = 0; y < 480; ++y) line.set(3, y, 0xFFFFFF);
  const host::RgbPicture picture = host::scaleToFit(line.view, 100);
  const uint8_t level = encoded(1 / 6.4);
  for (int y = 0; y < picture.height; ++y) {
    EXPECT_EQ(picture.pixels[static_cast<size_t>(y) * 100], level * 0x010101u) << y;
    EXPECT_EQ(picture.pixels[static_cast<size_t>(y) * 100 + 1], 0u) << y;
  }

  // A white column that a thumbnail pixel covers only in part (from 6 to 6.4
  // of 0 to 12.8 at 640 to 50): 0.4 of a pixel of 12.8.
  TrueColourDisplay edge(640, 480, 0);
  for (int y = 0; y < 480; ++y) edge.set(6, y, 0xFFFFFF);
  EXPECT_EQ(host::scaleToFit(edge.view, 50).pixels[0], encoded(1 / 12.8) * 0x010101u);
}

TEST(ThumbnailImage, PaletteDisplaysThroughTheirDac) {
  std::vector<uint8_t> indices(320 * 200, 1);
  uint8_t dac[768] = {};
  dac[3] = 63;  // entry 1: full red
  pc::DisplayView view;
  view.width = 320;
  view.height = 200;
  view.bitsPerPixel = 8;
  view.bytesPerLine = 320;
  view.pixels = indices.data();
  view.dac = dac;
  for (uint32_t rgb : host::scaleToFit(view, 64).pixels) ASSERT_EQ(rgb, 0xFF0000u);
  EXPECT_TRUE(host::showsNothing(view));
  // Another index of the same colour still shows nothing; another colour does.
  dac[6] = 63;
  indices[5000] = 2;
  EXPECT_TRUE(host::showsNothing(view));
  dac[6] = 62;
  EXPECT_FALSE(host::showsNothing(view));
}

TEST(ThumbnailImage, AFrameOfOneColourShowsNothing) {
  TrueColourDisplay display(640, 480, 0);
  EXPECT_TRUE(host::showsNothing(display.view));
  display.set(639, 479, 0x000001);  // the last pixel
  EXPECT_FALSE(host::showsNothing(display.view));
}

}  // namespace

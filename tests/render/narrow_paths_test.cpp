// Triangles near the screen take a 32-bit walk, those far off it (or with
// values beyond the narrow range) the 64-bit one; both must draw the same
// pixels. Values that reach a pixel only through their low bits let the same
// triangle be drawn both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "display/palette.h"
#include "formats/tga.h"
#include "render/narrow_edges.h"
#include "render/rasterisers.h"
#include "render/rasterisers_common.h"
#include "render/textured.h"
#include "render_fixture.h"

namespace {

TEST(NarrowQuotient, IsTheTruncatedIntegerQuotient) {
  const int32_t divisors[] = {1, 2, 3, 7, 255, 1024, 1025, 16383, 32767};
  for (int32_t d : divisors) {
    SCOPED_TRACE(d);
    // Exact multiples and their neighbours, up to the ends of the 32-bit range.
    for (int64_t q : {int64_t{0}, int64_t{1}, int64_t{5}, int64_t{INT32_MAX} / d}) {
      for (int64_t sign : {1, -1}) {
        for (int64_t off = -2; off <= 2; ++off) {
          const int64_t n = sign * (q * d + off);
          if (n < INT32_MIN || n > INT32_MAX) continue;
          EXPECT_EQ(raster::quotient(static_cast<int32_t>(n), d), static_cast<int32_t>(n / d)) << n;
        }
      }
    }
    EXPECT_EQ(raster::quotient(INT32_MIN, d), INT32_MIN / d);
    EXPECT_EQ(raster::quotient(INT32_MAX, d), INT32_MAX / d);
  }
}

// A shaded run of bytes is the high byte of a wrapping 16-bit accumulator at
// every pixel, whatever the run's length and start (runs of 4 to 15 bytes go
// as two overlapping stores, the long runs many bytes at a time) and without
// touching a byte beyond the run.
TEST(ShadeBytes, AreTheHighBytesOfTheWrappingAccumulator) {
  const uint16_t starts[] = {0, 0x00FF, 0x7F80, 0xFF00, 0xFFFF};
  const uint16_t increments[] = {0, 1, 0x0100, 0x1234, 0x8000, 0xFF01, 0xFFFF};
  for (uint16_t start : starts) {
    for (uint16_t increment : increments) {
      for (size_t count = 0; count <= 40 || count == 640; count = count == 40 ? 640 : count + 1) {
        SCOPED_TRACE(testing::Message() << start << " " << increment << " " << count);
        std::vector<uint8_t> bytes(count + 2, 0xAA);
        raster::shadeBytes(bytes.data() + 1, count, start, increment);
        uint16_t accumulator = start;
        for (size_t i = 0; i < count; ++i) {
          ASSERT_EQ(bytes[i + 1], accumulator >> 8) << i;
          accumulator = static_cast<uint16_t>(accumulator + increment);
        }
        EXPECT_EQ(bytes.front(), 0xAA);
        EXPECT_EQ(bytes.back(), 0xAA);
      }
    }
  }
}

// A shaded run of pixels of several bytes holds at each pixel the low bytes
// of its shade's whole part, as one store a pixel would write it.
TEST(ShadeRun, IsOneStoreOfTheShadeAPixel) {
  const int64_t shades[] = {0, 255 * 256, -5 * 256 - 3, int64_t{1} << 40};
  const int64_t steps[] = {0, 1, -300, 0x12345, -(int64_t{1} << 33)};
  for (uint8_t bytes : {uint8_t{2}, uint8_t{3}, uint8_t{4}}) {
    for (int64_t shade : shades) {
      for (int64_t step : steps) {
        for (size_t count : {size_t{1}, size_t{7}, size_t{33}}) {
          SCOPED_TRACE(testing::Message()
                       << int{bytes} << " " << shade << " " << step << " " << count);
          std::vector<uint8_t> run(count * bytes + 2, 0xAA), expected(run);
          raster::KitPage::shadeRun(run.data() + 1, bytes, count, shade, step);
          int64_t at = shade;
          for (size_t i = 0; i < count; ++i, at += step) {
            raster::KitPage::store(expected.data() + 1 + i * bytes, bytes,
                                   static_cast<uint32_t>(at >> 8));
          }
          EXPECT_EQ(run, expected);
        }
      }
    }
  }
}

class NarrowPathTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    for (ScenePoint*& p : corners_) p = at(0, 0);
    face_ = faceOf(corners_[0], corners_[1], corners_[2]);
  }
  // A triangle near the screen: corners within 60 pixels beyond its edges.
  void placeNearTheScreen(std::mt19937& random) {
    for (ScenePoint* p : corners_) {
      p->screenX =
          static_cast<int16_t>(static_cast<int32_t>(random() % (Display.ScreenMaxX + 121)) - 60);
      p->screenY =
          static_cast<int16_t>(static_cast<int32_t>(random() % (Display.ScreenMaxY + 121)) - 60);
    }
  }

  ScenePoint* corners_[3] = {};
  Face* face_ = nullptr;
};

// A pixel takes the low 16 bits of 256 times the shade, so shades 256 apart
// draw alike; 16384 more takes them beyond the narrow range.
TEST_F(NarrowPathTest, GouraudShadesBeyondTheNarrowRangeDrawAlike) {
  for (int16_t mode : {kModeVga, kModeSvga640}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(11);
    for (int i = 0; i < 400; ++i) {
      placeNearTheScreen(random);
      int16_t shades[3];
      for (int16_t& s : shades) s = static_cast<int16_t>(random() % 256);
      for (int c = 0; c < 3; ++c) corners_[c]->shade = shades[c];
      clearScreen();
      fillGouraudTriangle(mesh(), *face_);
      const std::vector<uint8_t> narrow = screen();
      for (int c = 0; c < 3; ++c) corners_[c]->shade = static_cast<int16_t>(shades[c] + 16384);
      clearScreen();
      fillGouraudTriangle(mesh(), *face_);
      ASSERT_EQ(screen(), narrow) << "triangle " << i;
    }
  }
}

// A texture one texel wide reads column 0 whatever the u coordinates, and one
// texel high reads row 0 whatever the v coordinates: coordinates beyond 2^30
// take the 64-bit walk and must give the same picture.
TEST_F(NarrowPathTest, TexelCoordinatesBeyondTheNarrowRangeDrawAlike) {
  for (int i = 0; i < 33 * 256; ++i) LiteTable[i] = static_cast<uint8_t>(i * 5 + 1);
  for (bool oneColumn : {true, false}) {
    SCOPED_TRACE(oneColumn ? "one column" : "one row");
    TextureImage texture{};
    texture.header.width = oneColumn ? 1 : 40;
    texture.header.height = oneColumn ? 40 : 1;
    texture.pixels.resize(40);
    for (int t = 0; t < 40; ++t) texture.pixels[t] = static_cast<uint8_t>(t * 3 + 7);
    for (int e = 0; e < 256; ++e) {
      for (int k = 0; k < 3; ++k) texture.palette[e][k] = static_cast<uint8_t>((e * (k + 3)) % 64);
    }
    for (int16_t mode : {kModeVga, kModeSvga320, kModeSvga640}) {
      SCOPED_TRACE(mode);
      useMode(mode);
      std::mt19937 random(12);
      for (int i = 0; i < 300; ++i) {
        placeNearTheScreen(random);
        for (ScenePoint* p : corners_) {
          p->texU = static_cast<int32_t>(random() % 65537);
          p->texV = static_cast<int32_t>(random() % 65537);
        }
        const auto draw = [&] {
          clearScreen();
          if (mode == kModeVga) {
            fillTexturedTriangleVga(mesh(), *face_, texture, 20);
          } else {
            fillTexturedTriangleSvga(mesh(), *face_, texture, 20);
          }
          return screen();
        };
        const std::vector<uint8_t> narrow = draw();
        // Beyond 2^30 either way; the other coordinate stays as it was.
        for (ScenePoint* p : corners_) {
          const int32_t beyond = (1 << 30) + static_cast<int32_t>(random() % 1000000000);
          (oneColumn ? p->texU : p->texV) = random() % 2 ? beyond : -beyond;
        }
        ASSERT_EQ(draw(), narrow) << "triangle " << i;
      }
    }
  }
}

}  // namespace

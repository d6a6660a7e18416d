// Texture-mapped triangles, pixel for pixel, into the FrameBuffer and through
// the kit, lit through the LiteTable or packed from the texture's palette.
#include "render/textured.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/palette.h"
#include "formats/tga.h"
#include "render_fixture.h"

namespace {

constexpr int32_t kFull = 65536;  // texture coordinate 1.0

// A 16 x 16 image whose texel at column u, row v is v * 16 + u.
TextureImage gridTexture() {
  TextureImage image{};
  image.header.width = 16;
  image.header.height = 16;
  image.pixels.resize(256);
  for (int i = 0; i < 256; ++i) image.pixels[i] = static_cast<uint8_t>(i);
  return image;
}

// LiteTable rows that tell the level and the texel apart, never 0.
uint32_t lit(int level, int texel) { return 1 + (texel * 7 + level) % 255; }
void fillLiteTable() {
  for (int level = 0; level < 33; ++level) {
    for (int t = 0; t < 256; ++t) LiteTable[level * 256 + t] = static_cast<uint8_t>(lit(level, t));
  }
}

// The triangle (x0, 10), (x0 + 10, 10), (x0, 20), texel (0, 0) at its top
// left and 10 texels across its top and down its left side: row 10 + j from
// column x0 to x0 + 10 - j shows texels (0, j) to (10 - j, j).
struct Triangle {
  ScenePoint *a, *b, *c;
};

class TexturedTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    texture_ = gridTexture();
    fillLiteTable();
  }
  static Triangle grid(int16_t x0) {
    return {at(x0, 10, 0, 0, 0), at(static_cast<int16_t>(x0 + 10), 10, 0, kFull * 10 / 16, 0),
            at(x0, 20, 0, 0, kFull * 10 / 16)};
  }
  static void draw(const Face& face, const TextureImage& texture, int32_t level) {
    TexturedTriangleRoutine(face, texture, level);
  }
  // Pixels of the grid triangle at x0, clipped at column 0, through a texel map.
  template <typename Value>
  static std::vector<PixelRun> expectedGrid(int x0, Value value) {
    std::vector<PixelRun> expected;
    for (int j = 0; j < 10; ++j) {
      for (int x = std::max(x0, 0); x <= x0 + 10 - j; ++x) {
        expected.push_back({10 + j, x, x, value(j * 16 + (x - x0))});
      }
    }
    return expected;
  }
  TextureImage texture_;
};

TEST_F(TexturedTest, SpansIncludeBothEndsAndLeaveOutTheBottomRow) {
  // Row 10 runs from column 10 to 20: all eleven columns are drawn; row 20,
  // the bottom corner's, is not.
  for (int16_t mode : {kModeVga, kModeSvga640}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    const Triangle t = grid(10);
    draw(*faceOf(t.a, t.b, t.c), texture_, 31);
    EXPECT_EQ(pixels(), expectedGrid(10, [](int texel) { return lit(31, texel); }));
  }
}

TEST_F(TexturedTest, LeftEdgeClippingStartsWithTheTexelAtColumn0) {
  for (int16_t mode : {kModeVga, kModeSvga640}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    const Triangle t = grid(-5);
    draw(*faceOf(t.a, t.b, t.c), texture_, 31);
    EXPECT_EQ(pixels(), expectedGrid(-5, [](int texel) { return lit(31, texel); }));
  }
}

TEST_F(TexturedTest, FlatTopInEitherOrderIsDrawnTheSame) {
  useMode(kModeVga);
  const Triangle t = grid(10);
  draw(*faceOf(t.b, t.a, t.c), texture_, 31);
  EXPECT_EQ(pixels(), expectedGrid(10, [](int texel) { return lit(31, texel); }));
}

TEST_F(TexturedTest, TrianglesOfOneOrTwoRows) {
  useMode(kModeVga);
  // Three corners on one row: nothing.
  draw(*faceOf(at(10, 5), at(20, 5), at(30, 5)), texture_, 31);
  EXPECT_TRUE(runs().empty());
  // Two rows high: only the top row, both ends included.
  draw(*faceOf(at(10, 5), at(14, 5), at(10, 6)), texture_, 31);
  EXPECT_EQ(runs(), (std::vector<PixelRun>{{5, 10, 14, lit(31, 0)}}));
}

TEST_F(TexturedTest, CoordinatesOfOneReadTheLastColumnAndRow) {
  useMode(kModeVga);
  draw(*faceOf(at(0, 0, 0, kFull, kFull), at(8, 0, 0, kFull, kFull), at(0, 8, 0, kFull, kFull)),
       texture_, 31);
  const std::vector<PixelRun> drawn = runs();
  ASSERT_FALSE(drawn.empty());
  for (const PixelRun& run : drawn) EXPECT_EQ(run.value, lit(31, 255)) << run;
}

TEST_F(TexturedTest, ImageWithoutEnoughPixelsDrawsNothing) {
  useMode(kModeVga);
  TextureImage empty = texture_;
  empty.pixels.resize(255);
  TextureImage noWidth = texture_;
  noWidth.header.width = 0;
  for (const TextureImage* image : {&empty, &noWidth}) {
    const Triangle t = grid(10);
    draw(*faceOf(t.a, t.b, t.c), *image, 31);
  }
  EXPECT_TRUE(runs().empty());
}

TEST_F(TexturedTest, LevelSelectsTheLiteTableRow) {
  for (int level : {0, 6, 31}) {
    useMode(kModeVga);
    const Triangle t = grid(10);
    draw(*faceOf(t.a, t.b, t.c), texture_, level);
    EXPECT_EQ(pixels(), expectedGrid(10, [level](int texel) { return lit(level, texel); }))
        << level;
  }
}

TEST_F(TexturedTest, DirectColourPacksThePaletteEntryScaledByTheLevel) {
  struct Case {
    int16_t mode;
    uint8_t entry[3];
    int32_t level;
    uint8_t packed[3];
  };
  const Case cases[] = {
      {kModeSvga320, {63, 0, 32}, 16, {126, 0, 64}},
      {kModeSvga640True, {63, 0, 32}, 16, {126, 0, 64}},
      {kModeSvga320, {63, 63, 63}, 31, {244, 244, 244}},
      {kModeSvga320, {10, 20, 30}, 6, {7, 15, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
    useMode(c.mode);
    TextureImage image = texture_;
    for (auto& entry : image.palette) entry[0] = entry[1] = entry[2] = 0;
    std::copy(c.entry, c.entry + 3, image.palette[0]);
    draw(*faceOf(at(0, 0), at(4, 0), at(0, 1)), image, c.level);
    EXPECT_EQ(
        runs(),
        (std::vector<PixelRun>{{0, 0, 4, svgaPackColour(c.packed[0], c.packed[1], c.packed[2])}}));
  }
}

TEST(TexturedRoutine, ChosenByTheScreenMode) {
  struct Case {
    int16_t mode;
    TexturedTriangleFunction routine;
  };
  const Case cases[] = {
      {kModeVga, fillTexturedTriangleVga},
      {kModeSvga320, fillTexturedTriangleSvga},
      {kModeSvga640, fillTexturedTriangleSvga},
      {kModeSvga640True, fillTexturedTriangleSvga},
  };
  for (const Case& c : cases) {
    TexturedTriangleRoutine = nullptr;
    chooseTexturedTriangleRoutine(c.mode);
    EXPECT_EQ(TexturedTriangleRoutine, c.routine) << c.mode;
  }
  TexturedTriangleRoutine = nullptr;
}

}  // namespace

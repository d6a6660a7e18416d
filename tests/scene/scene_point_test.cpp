#include "scene/scene_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "display/svga_kit.h"
#include "display/video.h"
#include "pc/test_machine.h"
#include "scene_model_fixture.h"

namespace {

using ScenePointTest = SceneModelTest;

TEST_F(ScenePointTest, PlaceSetsPositionAndClearsPivotAndNormalOnly) {
  ScenePoint& point = *newScenePoint(1, 2, 3);
  EXPECT_EQ(point.normalPoint, nullptr);
  ScenePoint& other = *newScenePoint(0, 0, 0);
  point.view = {7, 8, 9};
  point.origin = {4, 4, 4};
  point.normal = {1, 1, 1};
  point.normalCount = 3;
  point.screenX = 11;
  point.screenY = 12;
  point.texU = 13;
  point.texV = 14;
  point.normalPoint = &other;
  point.shade = 15;

  place(point, -5, 6, 0.5f);
  expectExact(point.world, {-5, 6, 0.5f});
  expectExact(point.local, {-5, 6, 0.5f});
  expectExact(point.origin, {0, 0, 0});
  expectExact(point.normal, {0, 0, 0});
  EXPECT_EQ(point.normalCount, 0);
  expectExact(point.view, {7, 8, 9});
  EXPECT_EQ(point.screenX, 11);
  EXPECT_EQ(point.screenY, 12);
  EXPECT_EQ(point.texU, 13);
  EXPECT_EQ(point.texV, 14);
  EXPECT_EQ(point.normalPoint, &other);
  EXPECT_EQ(point.shade, 15);
}

// A point at or behind the eye, or off the screen, is not plotted; both screen
// bounds are inclusive.
struct DotCase {
  int16_t x;
  int16_t y;
  float z;
  bool plotted;
};
const DotCase kDotCases[] = {
    {10, 10, 0.0f, false}, {10, 10, -1.0f, false}, {10, -1, 5.0f, false},
    {-1, 10, 5.0f, false}, {10, 200, 5.0f, false}, {320, 10, 5.0f, false},
    {0, 0, 5.0f, true},    {319, 199, 5.0f, true}, {100, 50, 1e-30f, true},
};

class PlotDotVgaTest : public SceneModelTest {
 protected:
  void SetUp() override {
    SceneModelTest::SetUp();
    VideoMode = kModeVga;
    ScreenMaxX = 319;
    ScreenMaxY = 199;
    buffer.assign(64000, 0);
    FrameBuffer = buffer.data();
    for (int y = 0; y < 200; ++y) RowOffsets[y] = static_cast<uint16_t>(y * 320);
  }
  void TearDown() override {
    resetDisplayState();
    SceneModelTest::TearDown();
  }
  std::vector<uint8_t> buffer;
};

TEST_F(PlotDotVgaTest, WritesTheLowByteAtTheRowOffset) {
  for (const DotCase& c : kDotCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " z " << c.z);
    std::fill(buffer.begin(), buffer.end(), 0);
    ScenePoint& point = *newScenePoint(0, 0, 0);
    point.view = {0, 0, c.z};
    point.screenX = c.x;
    point.screenY = c.y;
    plotDot(point, 0x1234);
    size_t written = 0;
    for (uint8_t byte : buffer) written += byte != 0;
    EXPECT_EQ(written, c.plotted ? 1u : 0u);
    if (c.plotted) {
      EXPECT_EQ(buffer[c.y * 320 + c.x], 0x34);
    }
  }
}

// In a SuperVGA mode the dot goes through the kit, its low byte widened with
// its sign to 32 bits.
class PlotDotKitTest : public SceneModelTest {
 protected:
  void SetUp() override {
    SceneModelTest::SetUp();
    machine = std::make_unique<pc::TestMachine>();
    ASSERT_NE(svgaDetect(1), 0);
    ASSERT_NE(svgaSetMode(kModeSvga320), 0);
    ASSERT_EQ(SvgaDraw.bytesPerPixel, 4);
    VideoMode = kModeSvga320;
    ScreenMaxX = 319;
    ScreenMaxY = 199;
  }
  void TearDown() override {
    resetDisplayState();
    resetSvgaKit();
    machine.reset();
    SceneModelTest::TearDown();
  }

  uint32_t pixel(int16_t x, int16_t y) const {
    const uint8_t* bytes = svgaDrawRow(y) + x * 4;
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
  }
  size_t pixelsSet() const {
    size_t set = 0;
    for (int16_t y = 0; y < 200; ++y) {
      for (int16_t x = 0; x < 320; ++x) set += pixel(x, y) != 0;
    }
    return set;
  }

  std::unique_ptr<pc::TestMachine> machine;
};

TEST_F(PlotDotKitTest, PlotsOnlyPointsOnTheScreen) {
  for (const DotCase& c : kDotCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " z " << c.z);
    svgaClearPage(0);
    ScenePoint& point = *newScenePoint(0, 0, 0);
    point.view = {0, 0, c.z};
    point.screenX = c.x;
    point.screenY = c.y;
    plotDot(point, 255);
    EXPECT_EQ(pixelsSet(), c.plotted ? 1u : 0u);
    if (c.plotted) {
      EXPECT_EQ(pixel(c.x, c.y), 0xFFFFFFFFu);
    }
  }
}

TEST_F(PlotDotKitTest, LowByteIsWidenedWithItsSign) {
  struct Case {
    int16_t colour;
    uint32_t value;
  };
  const Case cases[] = {
      {255, 0xFFFFFFFF}, {0x1234, 0x34}, {0x80, 0xFFFFFF80}, {0x7F, 0x7F}, {-1, 0xFFFFFFFF},
  };
  ScenePoint& point = *newScenePoint(0, 0, 0);
  point.view = {0, 0, 1};
  point.screenX = 17;
  point.screenY = 23;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    plotDot(point, c.colour);
    EXPECT_EQ(pixel(17, 23), c.value);
  }
}

}  // namespace

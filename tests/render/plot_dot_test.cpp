// Points drawn as single pixels, into the FrameBuffer and through the kit.
#include "render/plot_dot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "display/svga_kit.h"
#include "display/video.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "support/test_machine.h"

namespace {

// Both tests that loop over kDotCases make a new point per case and never free it, so the scene
// model is released before and after each test.
class DotTest : public ::testing::Test {
 protected:
  void SetUp() override { releaseSceneModel(); }
  void TearDown() override { releaseSceneModel(); }
};

// A point at or behind the eye, or off the screen, is not plotted; both screen
// bounds are inclusive.
struct DotCase {
  int16_t x;
  int16_t y;
  float z;
  bool plotted;
};
// Row 200 and column 320 are one past the last, while (319, 199) is the far corner itself. The
// depth 1e-30f shows that a tiny positive z is enough.
const DotCase kDotCases[] = {
    {10, 10, 0.0f, false}, {10, 10, -1.0f, false}, {10, -1, 5.0f, false},
    {-1, 10, 5.0f, false}, {10, 200, 5.0f, false}, {320, 10, 5.0f, false},
    {0, 0, 5.0f, true},    {319, 199, 5.0f, true}, {100, 50, 1e-30f, true},
};

class PlotDotVgaTest : public DotTest {
 protected:
  void SetUp() override {
    DotTest::SetUp();
    Display.VideoMode = kModeVga;
    Display.ScreenMaxX = 319;
    Display.ScreenMaxY = 199;
    // One byte per pixel, 320 * 200 = 64000. Display.FrameBuffer points into this vector, so it
    // must not be resized during a test.
    buffer.assign(64000, 0);
    Display.FrameBuffer = buffer.data();
    // The last offset, 199 * 320 = 63680, still fits in 16 bits.
    for (int y = 0; y < 200; ++y) Display.RowOffsets[y] = static_cast<uint16_t>(y * 320);
  }
  void TearDown() override {
    resetDisplayState();
    DotTest::TearDown();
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
    // Counting over the whole buffer also catches a stray write elsewhere. It works because the
    // expected byte, 0x34, is not zero.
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
class PlotDotKitTest : public DotTest {
 protected:
  void SetUp() override {
    DotTest::SetUp();
    machine = std::make_unique<pc::TestMachine>();
    ASSERT_NE(svgaDetect(1), 0);
    ASSERT_NE(svgaSetMode(kModeSvga320), 0);
    // pixel() reads four bytes per pixel, so another depth must stop the test here.
    ASSERT_EQ(Display.SvgaDraw.bytesPerPixel, 4);
    Display.VideoMode = kModeSvga320;
    Display.ScreenMaxX = 319;
    Display.ScreenMaxY = 199;
  }
  // The machine goes after the display and kit state that was set up on top of it.
  void TearDown() override {
    resetDisplayState();
    resetSvgaKit();
    machine.reset();
    DotTest::TearDown();
  }

  uint32_t pixel(int16_t x, int16_t y) const {
    const uint8_t* bytes = svgaDrawRow(y) + x * 4;
    // Lowest byte first. The top byte is made unsigned before the shift, since 0xFF << 24 does not
    // fit in a signed int.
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
    // Without this, dots from earlier cases would add to the count.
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
  // 0x80 has its top bit set and becomes 0xFFFFFF80, while 0x7F stays 0x7F. 0x1234 loses its 0x12
  // first.
  const Case cases[] = {
      {255, 0xFFFFFFFF}, {0x1234, 0x34}, {0x80, 0xFFFFFF80}, {0x7F, 0x7F}, {-1, 0xFFFFFFFF},
  };
  ScenePoint& point = *newScenePoint(0, 0, 0);
  point.view = {0, 0, 1};
  point.screenX = 17;
  point.screenY = 23;
  // The page is not cleared between cases: neighbouring values differ, so each plot must replace
  // all four bytes of the last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    plotDot(point, c.colour);
    EXPECT_EQ(pixel(17, 23), c.value);
  }
}

}  // namespace

// Lines, flat triangles and Gouraud triangles, pixel for pixel, into the
// FrameBuffer and through the kit.
#include <gtest/gtest.h>

#include <vector>

#include "render/rasterisers.h"
#include "render_fixture.h"

namespace {

// Draws lines and triangles from hand-placed screen points and compares the resulting runs of
// pixels with tables worked out beforehand. The fixture selects a mode, the rasteriser draws by
// whichever path that mode uses, and runs() or pixels() reads the picture back in one form for all
// modes. One table of triangles serves both flat and Gouraud filling. The paths differ in how far
// a span reaches and in how a colour is widened, and expectations are adjusted for that.
struct Point {
  int16_t x, y;
};

// One row of a filled triangle as the edge tables give it: the FrameBuffer
// fills columns left to right - 1, the kit left to right.
struct Span {
  int y, left, right;
};

// The span {10, 10, 20} becomes columns 10 to 19 in the FrameBuffer and 10 to 20 through the kit.
// Spans must be listed top row first, because runs() reports them so and the vectors are compared
// in order.
std::vector<PixelRun> expectedRuns(const std::vector<Span>& spans, uint32_t value, bool kit) {
  std::vector<PixelRun> expected;
  for (const Span& s : spans) expected.push_back({s.y, s.left, kit ? s.right : s.right - 1, value});
  return expected;
}

TEST_F(RenderTest, LineIntoTheFrameBufferStepsWithATruncatedStep) {
  struct Case {
    const char* name;
    Point p, q;
    std::vector<Point> lit;
  };
  // The step 3/10 is cut slightly short, so ten steps from column 0 end just below 3, in column 2.
  // Leaning left, ten steps of -3/10 from column 3 end just above 0, in column 0. Swapping the
  // ends gives the same pixels.
  const Case cases[] = {
      {"steep, ends one column short",
       {0, 0},
       {3, 10},
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}, {2, 10}}},
      {"steep, drawn from its upper end",
       {3, 10},
       {0, 0},
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}, {2, 10}}},
      {"steep leaning left reaches its end",
       {3, 0},
       {0, 10},
       {{3, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 4}, {1, 5}, {1, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}}},
      {"shallow",
       {0, 0},
       {10, 3},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 2}}},
      {"point", {5, 5}, {5, 5}, {{5, 5}}},
      {"vertical", {4, 6}, {4, 2}, {{4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}}},
      {"diagonal to the far corner", {317, 197}, {319, 199}, {{317, 197}, {318, 198}, {319, 199}}},
  };
  useMode(kModeVga);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearFrameBuffer(Display.FrameBuffer);
    drawLine(*at(c.p.x, c.p.y), *at(c.q.x, c.q.y));
    std::vector<PixelRun> expected;
    // Points are (x, y) but runs start with the row. Each pixel is a run of its own, to match
    // pixels(), which splits the stretches a shallow line lights on one row.
    for (const Point& p : c.lit) expected.push_back({p.y, p.x, p.x, 255});
    EXPECT_EQ(pixels(), expected);
  }
}

TEST_F(RenderTest, LineThroughTheKitIsTheKitsLineWithColour255) {
  for (int16_t mode : {kModeSvga320, kModeSvga640}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    drawLine(*at(0, 0), *at(3, 10));
    const std::vector<PixelRun> drawn = pixels();
    // One pixel for each of rows 0 to 10. This has to stop the test on failure, since front() and
    // back() are undefined on an empty vector.
    ASSERT_EQ(drawn.size(), 11u);
    // The line's 255 stays 255 even in 32-bit pixels, unlike a flat fill's colour, which is
    // widened with its sign.
    EXPECT_EQ(drawn.front(), (PixelRun{0, 0, 0, 255}));
    // The kit reaches the true end (3, 10), where the FrameBuffer line stops in column 2.
    EXPECT_EQ(drawn.back(), (PixelRun{10, 3, 3, 255}));
  }
}

TEST_F(RenderTest, LineWithAnEndOffTheScreenDrawsNothing) {
  for (int16_t mode : kDrawingModes) {
    useMode(mode);
    // The limits come from the mode just set, so in each mode the point lies exactly one column or
    // row outside.
    const int16_t pastX = static_cast<int16_t>(Display.ScreenMaxX + 1);
    const int16_t pastY = static_cast<int16_t>(Display.ScreenMaxY + 1);
    const Point ends[][2] = {
        {{300, 10}, {pastX, 10}}, {{0, 0}, {-1, 5}}, {{5, 0}, {5, pastY}}, {{5, -1}, {5, 10}}};
    for (const auto& e : ends) {
      // The line is dropped whole, not clipped: (0, 0) to (-1, 5) starts on the screen and still
      // lights nothing. Each pair is drawn both ways round, so the check must cover both ends.
      drawLine(*at(e[0].x, e[0].y), *at(e[1].x, e[1].y));
      drawLine(*at(e[1].x, e[1].y), *at(e[0].x, e[0].y));
    }
    EXPECT_TRUE(runs().empty()) << mode;
  }
}

struct TriangleCase {
  const char* name;
  Point a, b, c;
  std::vector<Span> spans;  // rows with a span of width 1 or more
};

const std::vector<TriangleCase>& flatCases() {
  // Fractions are cut off: in the second case the long edge moves half a column a row, so row 3
  // ends at 11, not 11.5. There the left edge reaches column 0 at row 10, then turns and moves
  // right by 2 a row. Rows of width 0, such as 0 and 20, are left out, and parts left of column 0
  // or above row 0 are cut away.
  static const std::vector<TriangleCase> cases = {
      {"flat top, long edge left",
       {10, 10},
       {20, 10},
       {10, 20},
       {{10, 10, 20},
        {11, 10, 19},
        {12, 10, 18},
        {13, 10, 17},
        {14, 10, 16},
        {15, 10, 15},
        {16, 10, 14},
        {17, 10, 13},
        {18, 10, 12},
        {19, 10, 11}}},
      {"upper and lower parts, long edge right",
       {10, 0},
       {0, 10},
       {20, 20},
       {{1, 9, 10},
        {2, 8, 11},
        {3, 7, 11},
        {4, 6, 12},
        {5, 5, 12},
        {6, 4, 13},
        {7, 3, 13},
        {8, 2, 14},
        {9, 1, 14},
        {10, 0, 15},
        {11, 2, 15},
        {12, 4, 16},
        {13, 6, 16},
        {14, 8, 17},
        {15, 10, 17},
        {16, 12, 18},
        {17, 14, 18},
        {18, 16, 19},
        {19, 18, 19}}},
      {"one row: between the first two corners", {5, 7}, {15, 7}, {25, 7}, {{7, 5, 15}}},
      {"one row, first corner rightmost", {25, 7}, {5, 7}, {15, 7}, {{7, 5, 25}}},
      {"two rows: the second has width 0", {0, 0}, {4, 0}, {0, 1}, {{0, 0, 4}}},
      {"all spans of width 0", {10, 5}, {10, 5}, {10, 9}, {}},
      {"straddling column 0",
       {-10, 0},
       {10, 0},
       {-10, 20},
       {{0, 0, 10},
        {1, 0, 9},
        {2, 0, 8},
        {3, 0, 7},
        {4, 0, 6},
        {5, 0, 5},
        {6, 0, 4},
        {7, 0, 3},
        {8, 0, 2},
        {9, 0, 1}}},
      {"above row 0", {0, -3}, {6, -3}, {0, 3}, {{0, 0, 3}, {1, 0, 2}, {2, 0, 1}}},
      {"entirely left of column 0", {-30, 10}, {-10, 10}, {-20, 30}, {}},
      {"entirely above row 0", {0, -30}, {10, -10}, {20, -20}, {}},
  };
  return cases;
}

TEST_F(RenderTest, FlatTriangleFillsItsSpansOnEveryPath) {
  for (int16_t mode : kDrawingModes) {
    useMode(mode);
    const bool kit = mode != kModeVga;
    for (const TriangleCase& c : flatCases()) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ": " << c.name);
      clearFrame(Display.FrameBuffer);
      // 77 is below 128, so widening it with its sign changes nothing and one expected value
      // serves all the modes.
      fillFlatTriangle(*faceOf(at(c.a.x, c.a.y), at(c.b.x, c.b.y), at(c.c.x, c.c.y)), 77);
      EXPECT_EQ(runs(), expectedRuns(c.spans, 77, kit));
    }
  }
}

TEST_F(RenderTest, FlatColourIsItsLowByteSignExtendedThroughTheKit) {
  struct Case {
    int16_t mode;
    int16_t colour;
    uint32_t value;
  };
  // 200 is 0xC8, negative as a signed byte, so a 32-bit pixel holds 0xFFFFFFC8. The FrameBuffer
  // and the palette mode keep one byte and show 0xC8. 0x1C8 loses its upper byte and gives the
  // same results as 200.
  const Case cases[] = {
      {kModeVga, 200, 200},
      {kModeVga, 0x1C8, 0xC8},
      {kModeSvga320, 100, 100},
      {kModeSvga320, 200, 0xFFFFFFC8},
      {kModeSvga320, 0x1C8, 0xFFFFFFC8},
      {kModeSvga640, 200, 0xC8},
      {kModeSvga640True, 255, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << c.colour);
    useMode(c.mode);
    fillFlatTriangle(*faceOf(at(0, 0), at(4, 0), at(0, 1)), c.colour);
    // Row 0 spans 0 to 4 and row 1 has width 0, so a single run is left: to column 3 in the
    // FrameBuffer, to column 4 through the kit.
    EXPECT_EQ(runs(), (std::vector<PixelRun>{{0, 0, c.mode == kModeVga ? 3 : 4, c.value}}));
  }
}

TEST_F(RenderTest, SpanEndPastTheRightEdgeIsClampedToTheLastColumn) {
  // The clamped end is ScreenMaxX: the FrameBuffer fills up to the column before
  // it, the kit up to it.
  for (int16_t mode : {kModeVga, kModeSvga320}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    // The right edge moves 5 columns a row, through 330, 325 and 320, so all three rows end past
    // 319 and are clamped. Row 3 has width 0.
    fillFlatTriangle(*faceOf(at(315, 0), at(330, 0), at(315, 3)), 77);
    const int last = mode == kModeVga ? 318 : 319;
    EXPECT_EQ(runs(),
              (std::vector<PixelRun>{{0, 315, last, 77}, {1, 315, last, 77}, {2, 315, last, 77}}));
  }
}

TEST_F(RenderTest, GouraudWithEqualShadesFillsTheFlatSpans) {
  for (int16_t mode : kDrawingModes) {
    useMode(mode);
    for (const TriangleCase& c : flatCases()) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ": " << c.name);
      clearFrame(Display.FrameBuffer);
      // 140 is above 127 and still reads back as 140 in 32-bit pixels, so shades are not widened
      // with their sign as flat colours are.
      fillGouraudTriangle(
          *faceOf(at(c.a.x, c.a.y, 140), at(c.b.x, c.b.y, 140), at(c.c.x, c.c.y, 140)));
      EXPECT_EQ(runs(), expectedRuns(c.spans, 140, mode != kModeVga));
    }
  }
}

TEST_F(RenderTest, GouraudCutByTheLeftEdgeStartsWithTheShadeAtColumn0) {
  // Shade 0 at column -10 rising by 4 a column: 40 at column 0.
  for (int16_t mode : kDrawingModes) {
    SCOPED_TRACE(mode);
    useMode(mode);
    fillGouraudTriangle(*faceOf(at(-10, 0, 0), at(30, 0, 160), at(-10, 10, 0)));
    std::vector<PixelRun> expected;
    // The right edge is at 30 - 4 * row: column 2 in row 7 and -2 in row 8, which is wholly off
    // the screen. The shade rises by 4 a column in each row, so column x has the same shade in all
    // of them.
    for (int row = 0; row <= 7; ++row) {
      const int last = 30 - 4 * row - (mode == kModeVga ? 1 : 0);
      for (int x = 0; x <= last; ++x) expected.push_back({row, x, x, uint32_t(40 + 4 * x)});
    }
    EXPECT_EQ(pixels(), expected);
  }
}

TEST_F(RenderTest, GouraudInterpolatesDownTheEdgesAndAcrossTheSpans) {
  // Shades 0 at the top, 200 at both lower corners: 20 a row down the edges.
  for (int16_t mode : kDrawingModes) {
    SCOPED_TRACE(mode);
    useMode(mode);
    fillGouraudTriangle(*faceOf(at(10, 0, 0), at(0, 10, 200), at(20, 10, 200)));
    std::vector<PixelRun> expected;
    // Row 0 has width 0 at the apex. In row 3 both edges have shade 60, so columns 7 to 13 form
    // one run, or 7 to 12 in the FrameBuffer. The bottom row is drawn too, since it is the widest.
    for (int row = 1; row <= 10; ++row) {
      expected.push_back(
          {row, 10 - row, mode == kModeVga ? 9 + row : 10 + row, uint32_t(20 * row)});
    }
    EXPECT_EQ(runs(), expected);
  }
}

}  // namespace

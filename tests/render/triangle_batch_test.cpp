// Flat triangles set up eight at a time in vector lanes must draw and mark
// exactly what each draws and marks alone (rejection, the marked box, then
// flatShown), in every surface, for batches of any length, over triangles of
// every kind: a few rows or many, narrow or not, on the screen, off it or
// across each of its edges, degenerate.
#include "render/flat_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "display/svga_kit_state.h"
#include "render/rasterisers_common.h"
#include "render_fixture.h"

namespace {

TEST(ThirdOfFixed, IsTheTruncatedQuotientOverTheNarrowRange) {
  for (int32_t dx = -32767; dx <= 32767; ++dx) {
    ASSERT_EQ(raster::thirdOfFixed(dx), static_cast<uint32_t>((dx * 65536) / 3)) << dx;
  }
}

struct Shape {
  const char* name;
  int32_t x0, x1;  // columns of the first corner, from x0 to x1
  int32_t spread;  // the other corners within this many columns of it
  int32_t y0, y1;  // rows of the first corner
  int32_t height;  // the other corners within this many rows below or above
};

// Where the first corner lies and how far the others stray from it.
constexpr Shape kShapes[] = {
    {"tiny on the screen", -4, 650, 3, -4, 485, 3},
    {"a few rows, wider", -40, 680, 40, -6, 490, 4},
    {"rows 1 to 5", -10, 650, 8, -8, 490, 5},
    {"tall", -100, 700, 200, -100, 600, 150},
    {"at the narrow limits", -16390, 16390, 6, -16390, 16390, 3},
    {"anywhere in 16 bits", -32768, 32767, 40000, -32768, 32767, 40000},
    {"off the screen", -3000, 3000, 5, -3000, 3000, 3},
};

int16_t near(std::mt19937& random, int32_t at, int32_t spread) {
  const int32_t v = at + static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
  return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

raster::Triangle triangleOf(std::mt19937& random, const Shape& s) {
  const int32_t x = s.x0 + static_cast<int32_t>(random() % (s.x1 - s.x0 + 1));
  const int32_t y = s.y0 + static_cast<int32_t>(random() % (s.y1 - s.y0 + 1));
  raster::Corner c[3] = {};
  for (raster::Corner& corner : c) {
    corner.screenX = near(random, x, s.spread);
    corner.screenY = near(random, y, s.height);
  }
  switch (random() % 8) {
    case 0:  // a point or a line: corners repeated
      c[1] = c[0];
      if (random() % 2 == 0) c[2] = c[0];
      break;
    case 1:  // two corners on one row
      c[1].screenY = c[0].screenY;
      break;
    case 2: {  // a corner on a screen edge
      const int16_t edges[] = {-1, 0, 1, 199, 200, 319, 320, 479, 480, 639, 640};
      (random() % 2 == 0 ? c[2].screenX : c[2].screenY) = edges[random() % std::size(edges)];
      break;
    }
    default:
      break;
  }
  return {c[0], c[1], c[2]};
}

class FlatBatchTest : public RenderTest {
 protected:
  static DrawnBox drawnBox() {
    if (Display.VideoMode == kModeVga) return Display.frameDrawn;
    return SvgaKit.drawPageContents()->drawn;
  }
};

// Random runs of triangles drawn through the batch, flushed after random
// counts (one to well past a batch), against each drawn alone.
TEST_F(FlatBatchTest, DrawsAndMarksAsEachTriangleAlone) {
  for (int16_t mode : {kModeVga, kModeSvga640, kModeSvga320}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(static_cast<uint32_t>(mode));
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(shape.name);
      for (int round = 0; round < 30; ++round) {
        std::vector<raster::Triangle> triangles;
        std::vector<int16_t> colours;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
          triangles.push_back(triangleOf(random, shape));
          colours.push_back(static_cast<int16_t>(random() % 65536 - 32768));
        }
        clearScreen();
        for (int i = 0; i < count; ++i) {
          const raster::Triangle& t = triangles[i];
          if (raster::rejected(t)) continue;
          raster::markTriangle(t);
          raster::flatShown(t, colours[i], raster::screenWindow(), Display.EdgeTables);
        }
        const std::vector<uint8_t> alone = screen();
        const DrawnBox aloneBox = drawnBox();

        clearScreen();
        raster::FlatBatch batch;
        for (int i = 0; i < count; ++i) {
          const raster::Triangle& t = triangles[i];
          batch.add(t.a.screenX, t.a.screenY, t.b.screenX, t.b.screenY, t.c.screenX, t.c.screenY,
                    colours[i]);
          if (random() % 11 == 0) batch.flush();
        }
        batch.flush();
        ASSERT_EQ(alone, screen()) << "round " << round;
        const DrawnBox box = drawnBox();
        EXPECT_EQ(aloneBox.whole, box.whole);
        EXPECT_EQ(aloneBox.empty(), box.empty());
        if (!box.empty()) {
          EXPECT_EQ(std::vector<int>({aloneBox.x0, aloneBox.y0, aloneBox.x1, aloneBox.y1}),
                    std::vector<int>({box.x0, box.y0, box.x1, box.y1}))
              << "round " << round;
        }
      }
    }
  }
}

// Overlapping triangles over the whole screen in one batch after another:
// the later ones must cover the earlier, as in the painter's order.
TEST_F(FlatBatchTest, KeepsThePaintersOrder) {
  for (int16_t mode : {kModeVga, kModeSvga640}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(61);
    const Shape pile{"pile", 100, 104, 3, 50, 53, 3};
    std::vector<raster::Triangle> triangles;
    for (int i = 0; i < 500; ++i) triangles.push_back(triangleOf(random, pile));
    clearScreen();
    for (size_t i = 0; i < triangles.size(); ++i) {
      if (raster::rejected(triangles[i])) continue;
      raster::markTriangle(triangles[i]);
      raster::flatShown(triangles[i], static_cast<int16_t>(i), raster::screenWindow(),
                        Display.EdgeTables);
    }
    const std::vector<uint8_t> alone = screen();
    clearScreen();
    raster::FlatBatch batch;
    for (size_t i = 0; i < triangles.size(); ++i) {
      const raster::Triangle& t = triangles[i];
      batch.add(t.a.screenX, t.a.screenY, t.b.screenX, t.b.screenY, t.c.screenX, t.c.screenY,
                static_cast<int16_t>(i));
    }
    batch.flush();
    ASSERT_EQ(alone, screen());
  }
}

}  // namespace

// Flat and Gouraud triangles set up eight at a time in vector lanes must draw
// and mark exactly what each draws and marks alone (rejection, the marked
// box, then flatShown or gouraudShown), in every surface, for batches of any
// length, over triangles of every kind: a few rows or many, narrow or not, on
// the screen, off it or across each of its edges, degenerate, with shades
// near each other or anywhere in 16 bits; and batches clipped to a band of
// rows must draw exactly what each triangle draws alone clipped to the band,
// marking nothing, for bands whose edges cut the triangles at every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "display/svga_kit_state.h"
#include "render/flat_batch.h"
#include "render/gouraud_batch.h"
#include "render/rasterisers_common.h"
#include "render_fixture.h"
#include "scene/simd_kernels.h"

namespace {

TEST(ThirdOfFixed, IsTheTruncatedQuotientOverTheNarrowRange) {
  for (int32_t dx = -32767; dx <= 32767; ++dx) {
    ASSERT_EQ(raster::thirdOfFixed(dx), static_cast<uint32_t>((dx * 65536) / 3)) << dx;
  }
}

TEST(QuotientOfSmall, IsTheTruncatedQuotientBelow2To24) {
  std::mt19937 random(24);
  const int32_t divisors[] = {1, 2, 3, 7, 255, 256, 257, 319, 639, 4097, 32767, 65535, 65536};
  const int32_t limit = (1 << 24) - 1;
  for (int32_t d : divisors) {
    for (int32_t n : {0, 1, -1, limit, -limit, limit - 1, -limit + 1, d, -d, d - 1, 1 - d}) {
      ASSERT_EQ(raster::quotientOfSmall(n, d), n / d) << n << " / " << d;
    }
    // Around every multiple of d near the ends and the middle of the range.
    for (int32_t m = -limit / d; m <= limit / d; m += std::max(1, limit / d / 2000)) {
      for (int32_t n : {m * d - 1, m * d, m * d + 1}) {
        if (n < -limit || n > limit) continue;
        ASSERT_EQ(raster::quotientOfSmall(n, d), n / d) << n << " / " << d;
      }
    }
  }
  for (int i = 0; i < 2000000; ++i) {
    const auto n = static_cast<int32_t>(random() % (2u * limit + 1)) - limit;
    const auto d = static_cast<int32_t>(1 + random() % (i % 2 == 0 ? 65535u : 40u));
    ASSERT_EQ(raster::quotientOfSmall(n, d), n / d) << n << " / " << d;
  }
}

struct Shape {
  const char* name;
  int32_t x0, x1;  // columns of the first corner, from x0 to x1
  int32_t spread;  // the other corners within this many columns of it
  int32_t y0, y1;  // rows of the first corner
  int32_t height;  // the other corners within this many rows below or above
  int32_t shade;   // shades within this many of 128 (up to 32768: anywhere)
};

// Where the first corner lies and how far the others stray from it.
constexpr Shape kShapes[] = {
    {"tiny on the screen", -4, 650, 3, -4, 485, 3, 130},
    {"across the left and top edges", -6, 3, 4, -4, 3, 3, 130},
    {"across the right and bottom edges", 316, 322, 4, 196, 202, 3, 130},
    {"across the page's right and bottom edges", 636, 642, 4, 476, 482, 3, 130},
    {"a few rows, wider", -40, 680, 40, -6, 490, 4, 300},
    {"rows of about 32 bytes", -20, 660, 18, -6, 490, 2, 128},
    {"rows of 32 to 72 bytes, shades anywhere", -40, 680, 36, -6, 490, 2, 32768},
    {"rows 1 to 5", -10, 650, 8, -8, 490, 5, 128},
    {"rows 1 to 9, wide", -60, 700, 60, -10, 490, 4, 2000},
    {"rows 1 to 17", -60, 700, 30, -20, 500, 8, 500},
    {"tall", -100, 700, 200, -100, 600, 150, 128},
    {"at the narrow limits", -16390, 16390, 6, -16390, 16390, 3, 16520},
    {"shades anywhere", -10, 650, 12, -8, 490, 3, 32768},
    {"anywhere in 16 bits", -32768, 32767, 40000, -32768, 32767, 40000, 32768},
    {"off the screen", -3000, 3000, 5, -3000, 3000, 3, 128},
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
    corner.shade = near(random, 128, s.shade);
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

enum class Kind { kFlat, kGouraud };

class TriangleBatchTest : public RenderTest, public ::testing::WithParamInterface<Kind> {
 protected:
  static DrawnBox drawnBox() {
    if (Display.VideoMode == kModeVga) return Display.frameDrawn;
    return SvgaKit.drawPageContents()->drawn;
  }

  // How the triangles go into a flat batch: one at a time, or in runs of
  // random lengths from arrays of packed corners (Gouraud ones always one at
  // a time).
  enum class Feed { kOne, kRuns };

  static void drawEachShape(Feed feed = Feed::kOne);

  // The triangles through addRun in runs of 0 to 40, now and then one
  // through add or a flush between them.
  static void feedRuns(raster::FlatBatch& batch, const std::vector<raster::Triangle>& triangles,
                       const std::vector<int16_t>& colours, std::mt19937& random) {
    std::vector<uint32_t> a, b, c;
    std::vector<int32_t> values;
    const auto packed = [](const raster::Corner& corner) {
      ScenePoint point{};
      point.screenX = corner.screenX;
      point.screenY = corner.screenY;
      return raster::packedCorner(point);
    };
    for (size_t i = 0; i < triangles.size(); ++i) {
      a.push_back(packed(triangles[i].a));
      b.push_back(packed(triangles[i].b));
      c.push_back(packed(triangles[i].c));
      values.push_back(colours[i]);
    }
    size_t at = 0;
    while (at < triangles.size()) {
      if (random() % 5 == 0) {
        const raster::Triangle& t = triangles[at];
        batch.add(t.a.screenX, t.a.screenY, t.b.screenX, t.b.screenY, t.c.screenX, t.c.screenY,
                  colours[at]);
        ++at;
      }
      const size_t n = std::min<size_t>(random() % 41, triangles.size() - at);
      batch.addRun(a.data() + at, b.data() + at, c.data() + at, values.data() + at, n);
      at += n;
      if (random() % 7 == 0) batch.flush();
    }
  }

  // The triangles drawn and marked one at a time, then through a batch
  // flushed after random counts; the pictures and the marked boxes must
  // agree.
  static void expectSameAsAlone(const std::vector<raster::Triangle>& triangles,
                                const std::vector<int16_t>& colours, std::mt19937& random,
                                Feed feed = Feed::kOne) {
    const bool flat = GetParam() == Kind::kFlat;
    clearScreen();
    for (size_t i = 0; i < triangles.size(); ++i) {
      const raster::Triangle& t = triangles[i];
      if (raster::rejected(t)) continue;
      raster::markTriangle(t);
      if (flat) {
        raster::flatShown(t, colours[i], raster::screenWindow(), Display.EdgeTables);
      } else {
        raster::gouraudShown(t, raster::screenWindow(), Display.EdgeTables);
      }
    }
    const std::vector<uint8_t> alone = screen();
    const DrawnBox aloneBox = drawnBox();

    clearScreen();
    raster::FlatBatch flatBatch;
    raster::GouraudBatch gouraudBatch;
    if (flat && feed == Feed::kRuns) {
      feedRuns(flatBatch, triangles, colours, random);
    }
    for (size_t i = 0; i < triangles.size() && feed == Feed::kOne; ++i) {
      const raster::Triangle& t = triangles[i];
      if (flat) {
        flatBatch.add(t.a.screenX, t.a.screenY, t.b.screenX, t.b.screenY, t.c.screenX, t.c.screenY,
                      colours[i]);
      } else {
        gouraudBatch.add(t.a.screenX, t.a.screenY, t.a.shade, t.b.screenX, t.b.screenY, t.b.shade,
                         t.c.screenX, t.c.screenY, t.c.shade);
      }
      if (random() % 11 == 0) {
        flatBatch.flush();
        gouraudBatch.flush();
      }
    }
    flatBatch.flush();
    gouraudBatch.flush();
    ASSERT_EQ(alone, screen());
    const DrawnBox box = drawnBox();
    EXPECT_EQ(aloneBox.whole, box.whole);
    EXPECT_EQ(aloneBox.empty(), box.empty());
    if (!box.empty()) {
      EXPECT_EQ(std::vector<int>({aloneBox.x0, aloneBox.y0, aloneBox.x1, aloneBox.y1}),
                std::vector<int>({box.x0, box.y0, box.x1, box.y1}));
    }
  }
};

// Random runs of one to forty triangles of each shape, in the FrameBuffer and
// the kit's pages of one and four bytes a pixel, with the lanes of each
// instruction set this machine runs.
TEST_P(TriangleBatchTest, DrawsAndMarksAsEachTriangleAlone) {
  for (const simd::InstructionSet set :
       {simd::InstructionSet::kScalar, simd::InstructionSet::kSse2, simd::InstructionSet::kAvx2,
        simd::InstructionSet::kAvx512, simd::InstructionSet::kWasm128}) {
    if (!simd::supported(set)) continue;
    SCOPED_TRACE(simd::nameOf(set));
    ASSERT_TRUE(simd::useInstructionSet(set));
    drawEachShape();
    simd::useInstructionSet(simd::bestInstructionSet());
    if (HasFatalFailure()) return;
  }
}

// The same with the flat triangles in runs from packed corners.
TEST_P(TriangleBatchTest, DrawsRunsOfPackedCornersAsEachTriangleAlone) {
  if (GetParam() != Kind::kFlat) GTEST_SKIP() << "runs are for flat triangles";
  for (const simd::InstructionSet set :
       {simd::InstructionSet::kScalar, simd::InstructionSet::kSse2, simd::InstructionSet::kAvx2,
        simd::InstructionSet::kAvx512, simd::InstructionSet::kWasm128}) {
    if (!simd::supported(set)) continue;
    SCOPED_TRACE(simd::nameOf(set));
    ASSERT_TRUE(simd::useInstructionSet(set));
    drawEachShape(Feed::kRuns);
    simd::useInstructionSet(simd::bestInstructionSet());
    if (HasFatalFailure()) return;
  }
}

// The FrameBuffer's rows at offsets not evenly spaced (here bottom to top,
// and the screen's rows fewer than the offsets' rows of 320 bytes): flat and
// Gouraud batches must still draw each row where its offset says.
TEST_P(TriangleBatchTest, DrawsOnRowsAtAnyOffsets) {
  for (const simd::InstructionSet set :
       {simd::InstructionSet::kScalar, simd::InstructionSet::kSse2, simd::InstructionSet::kAvx2,
        simd::InstructionSet::kAvx512}) {
    if (!simd::supported(set)) continue;
    SCOPED_TRACE(simd::nameOf(set));
    ASSERT_TRUE(simd::useInstructionSet(set));
    for (const bool reversed : {true, false}) {
      SCOPED_TRACE(reversed ? "bottom to top" : "fewer rows");
      useMode(kModeVga);
      if (reversed) {
        for (int32_t y = 0; y <= Display.ScreenMaxY; ++y) {
          Display.RowOffsets[y] = static_cast<uint16_t>((Display.ScreenMaxY - y) * 320);
        }
        Display.FramePitch = 0;
      } else {
        Display.ScreenMaxY = 150;
        Display.ScreenMaxX = 300;
      }
      std::mt19937 random(63);
      for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        std::vector<raster::Triangle> triangles;
        std::vector<int16_t> colours;
        for (int i = 0; i < 60; ++i) {
          triangles.push_back(triangleOf(random, shape));
          colours.push_back(static_cast<int16_t>(random() % 65536 - 32768));
        }
        // Gouraud triangles are fed one at a time.
        const bool one = random() % 2 == 0 || GetParam() != Kind::kFlat;
        expectSameAsAlone(triangles, colours, random, one ? Feed::kOne : Feed::kRuns);
        if (HasFatalFailure()) break;
      }
      useMode(kModeVga);
      if (HasFatalFailure()) break;
    }
    simd::useInstructionSet(simd::bestInstructionSet());
    if (HasFatalFailure()) return;
  }
}

void TriangleBatchTest::drawEachShape(Feed feed) {
  for (int16_t mode : {kModeVga, kModeSvga640, kModeSvga320}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(static_cast<uint32_t>(mode));
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(shape.name);
      for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        std::vector<raster::Triangle> triangles;
        std::vector<int16_t> colours;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
          triangles.push_back(triangleOf(random, shape));
          colours.push_back(static_cast<int16_t>(random() % 65536 - 32768));
        }
        expectSameAsAlone(triangles, colours, random, feed);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The triangles drawn clipped to the band, through a batch made for it or one
// at a time (flatTriangle or gouraudTriangle) with the same tables.
void drawBand(const std::vector<raster::Triangle>& triangles, const std::vector<int16_t>& colours,
              raster::RowWindow band, int32_t* const* tables, bool flat, bool batched,
              std::mt19937& random) {
  raster::FlatBatch flatBatch(band, tables);
  raster::GouraudBatch gouraudBatch(band, tables);
  for (size_t i = 0; i < triangles.size(); ++i) {
    const raster::Triangle& t = triangles[i];
    if (!batched) {
      if (flat) {
        raster::flatTriangle(t, colours[i], band, tables);
      } else {
        raster::gouraudTriangle(t, band, tables);
      }
    } else if (flat) {
      flatBatch.add(t.a.screenX, t.a.screenY, t.b.screenX, t.b.screenY, t.c.screenX, t.c.screenY,
                    colours[i]);
    } else {
      gouraudBatch.add(t.a.screenX, t.a.screenY, t.a.shade, t.b.screenX, t.b.screenY, t.b.shade,
                       t.c.screenX, t.c.screenY, t.c.shade);
    }
    if (batched && random() % 11 == 0) {
      flatBatch.flush();
      gouraudBatch.flush();
    }
  }
  flatBatch.flush();
  gouraudBatch.flush();
}

// Random runs of triangles of each shape, in every surface and with the lanes
// of each instruction set, drawn band by band: for bands of 1, 2, 5, 16 and 61
// rows from a random first cut the whole screen (every band edge cutting the
// small triangles at each of their rows in turn), and on their own a few
// random bands, among them the screen's first and last rows. Each band's
// picture must be that of the triangles drawn alone in the band, and nothing
// marked.
TEST_P(TriangleBatchTest, DrawsInABandAsEachTriangleAloneInIt) {
  const bool flat = GetParam() == Kind::kFlat;
  std::vector<int32_t> own[4];
  for (std::vector<int32_t>& table : own) table.assign(1024, 0);
  int32_t* tables[4] = {own[0].data(), own[1].data(), own[2].data(), own[3].data()};
  for (const simd::InstructionSet set :
       {simd::InstructionSet::kScalar, simd::InstructionSet::kSse2, simd::InstructionSet::kAvx2,
        simd::InstructionSet::kAvx512, simd::InstructionSet::kWasm128}) {
    if (!simd::supported(set)) continue;
    SCOPED_TRACE(simd::nameOf(set));
    ASSERT_TRUE(simd::useInstructionSet(set));
    for (int16_t mode : {kModeVga, kModeSvga640, kModeSvga320}) {
      SCOPED_TRACE(mode);
      useMode(mode);
      const int32_t maxY = Display.ScreenMaxY;
      std::mt19937 random(static_cast<uint32_t>(mode) + 7);
      for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        for (int round = 0; round < 3; ++round) {
          SCOPED_TRACE(round);
          std::vector<raster::Triangle> triangles;
          std::vector<int16_t> colours;
          const int count = 1 + static_cast<int>(random() % 40);
          for (int i = 0; i < count; ++i) {
            triangles.push_back(triangleOf(random, shape));
            colours.push_back(static_cast<int16_t>(random() % 65536 - 32768));
          }
          clearScreen();
          const DrawnBox before = drawnBox();
          drawBand(triangles, colours, raster::screenWindow(), tables, flat, false, random);
          const std::vector<uint8_t> whole = screen();
          for (int32_t rows : {1, 2, 5, 16, 61}) {
            SCOPED_TRACE(rows);
            clearScreen();
            int32_t first = 0;
            for (int32_t last = static_cast<int32_t>(random() % rows); first <= maxY;
                 last += rows) {
              drawBand(triangles, colours, {first, std::min(last, maxY)}, tables, flat, true,
                       random);
              first = last + 1;
            }
            ASSERT_EQ(whole, screen());
          }
          for (int b = 0; b < 6; ++b) {
            const int32_t first = b == 0 ? 0 : static_cast<int32_t>(random() % (maxY + 1));
            const int32_t last =
                b == 1 ? maxY
                       : std::min<int32_t>(maxY, first + static_cast<int32_t>(random() % 20));
            SCOPED_TRACE(testing::Message() << "rows " << first << " to " << last);
            clearScreen();
            drawBand(triangles, colours, {first, last}, tables, flat, false, random);
            const std::vector<uint8_t> alone = screen();
            clearScreen();
            drawBand(triangles, colours, {first, last}, tables, flat, true, random);
            ASSERT_EQ(alone, screen());
          }
          // A cleared surface marks nothing drawn; the last band drawn
          // leaves it so.
          const DrawnBox after = drawnBox();
          EXPECT_FALSE(before.whole);
          EXPECT_FALSE(after.whole);
          EXPECT_TRUE(after.empty());
        }
      }
    }
  }
  simd::useInstructionSet(simd::bestInstructionSet());
}

// Overlapping triangles in one batch after another: the later ones must
// cover the earlier, as in the painter's order.
TEST_P(TriangleBatchTest, KeepsThePaintersOrder) {
  for (int16_t mode : {kModeVga, kModeSvga640}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(61);
    const Shape pile{"pile", 100, 104, 3, 50, 53, 3, 120};
    std::vector<raster::Triangle> triangles;
    std::vector<int16_t> colours;
    for (int i = 0; i < 500; ++i) {
      triangles.push_back(triangleOf(random, pile));
      colours.push_back(static_cast<int16_t>(i));
    }
    expectSameAsAlone(triangles, colours, random);
  }
}

// Nowhere to draw: the FrameBuffer gone, or no edge tables; the boxes are
// still marked as each triangle alone marks its own.
TEST_P(TriangleBatchTest, MarksWithoutDrawingWhereNothingCanBeDrawn) {
  useMode(kModeVga);
  std::mt19937 random(62);
  std::vector<raster::Triangle> triangles;
  std::vector<int16_t> colours;
  for (int i = 0; i < 20; ++i) {
    triangles.push_back(triangleOf(random, kShapes[0]));
    colours.push_back(static_cast<int16_t>(i));
  }
  int32_t* table = Display.EdgeTables[1];
  Display.EdgeTables[1] = nullptr;
  expectSameAsAlone(triangles, colours, random);
  Display.EdgeTables[1] = table;
}

INSTANTIATE_TEST_SUITE_P(FlatAndGouraud, TriangleBatchTest,
                         ::testing::Values(Kind::kFlat, Kind::kGouraud),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::kFlat ? "Flat" : "Gouraud";
                         });

}  // namespace

// Flat triangles over a few rows take their spans in closed form, and short
// spans in the FrameBuffer go out as three stores: both must give exactly
// what the edge walk and the plain fill give, on random triangles of every
// shape near the screen and across the narrow range, clipped to bands of
// rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/narrow_edges.h"
#include "render/rasterisers_common.h"
#include "render_fixture.h"

namespace {

struct Span {
  int32_t y, left, right;
  bool operator==(const Span&) const = default;
};

template <typename Walk>
std::vector<Span> spansOf(const raster::Corners& k, raster::RowWindow window, Walk walk) {
  std::vector<Span> spans;
  walk(k, window, [&](int32_t y, int32_t left, int32_t right) {
    spans.push_back({y, left, right});
  });
  return spans;
}

// A triangle over at most four rows: three corners at rows ya to ya + 3 in
// random order, columns near each other, near the screen or anywhere in the
// narrow range.
raster::Triangle fewRowTriangle(std::mt19937& random) {
  const auto column = [&](int32_t near) {
    switch (random() % 4) {
      case 0:
        return static_cast<int32_t>(random() % 32768) - 16384;
      case 1:
        return std::clamp<int32_t>(near + static_cast<int32_t>(random() % 2001) - 1000, -16384,
                                   16383);
      default:
        return std::clamp<int32_t>(near + static_cast<int32_t>(random() % 13) - 6, -16384, 16383);
    }
  };
  const int32_t ya = random() % 8 == 0 ? static_cast<int32_t>(random() % 32765) - 16384
                                       : static_cast<int32_t>(random() % 500) - 10;
  const int32_t height = static_cast<int32_t>(random() % 4);
  const int32_t x0 = static_cast<int32_t>(random() % 700) - 30;
  raster::Corner corners[3] = {};
  for (int i = 0; i < 3; ++i) {
    // One corner at each end of the height, the third anywhere between.
    const int32_t y = i == 0   ? ya
                      : i == 1 ? ya + height
                               : ya + static_cast<int32_t>(random() % (height + 1));
    corners[i].screenX = static_cast<int16_t>(column(x0));
    corners[i].screenY = static_cast<int16_t>(y);
  }
  // In every order, so that corners on tied rows come in every order too.
  std::shuffle(std::begin(corners), std::end(corners), random);
  const raster::Triangle t{corners[0], corners[1], corners[2]};
  return t;
}

raster::RowWindow windowOf(std::mt19937& random) {
  switch (random() % 3) {
    case 0:
      return {0, 199};
    case 1:
      return {0, 479};
    default: {
      const int32_t first = static_cast<int32_t>(random() % 480);
      return {first, first + static_cast<int32_t>(random() % 40)};
    }
  }
}

TEST(FewRowSpans, AreTheSpansOfTheEdgeWalk) {
  std::mt19937 random(26);
  for (int i = 0; i < 2000000; ++i) {
    const raster::Triangle t = fewRowTriangle(random);
    const raster::Corners k = raster::sortByRow(t);
    ASSERT_TRUE(raster::overAtMostFourRows(k));
    const raster::RowWindow window = windowOf(random);
    const auto few = spansOf(k, window, [](auto&&... a) { raster::fewRowSpans(a...); });
    const auto walked = spansOf(k, window, [](auto&&... a) { raster::walkedSpans(a...); });
    ASSERT_EQ(few, walked) << "triangle " << i << ": (" << k.a->screenX << ", " << k.a->screenY
                           << ") (" << k.b->screenX << ", " << k.b->screenY << ") (" << k.c->screenX
                           << ", " << k.c->screenY << ")";
  }
}

// The ends of the narrow range, and every order of corners on tied rows.
TEST(FewRowSpans, AtTheEndsOfTheNarrowRange) {
  const int16_t columns[] = {-16384, -16383, -1, 0, 1, 2, 3, 319, 320, 16382, 16383};
  const int16_t rows[] = {-16384, -1, 0, 1, 198, 199, 200, 16380};
  int checked = 0;
  for (int16_t y0 : rows) {
    for (int shape = 0; shape < 27; ++shape) {
      const int16_t dy[3] = {static_cast<int16_t>(shape % 3), static_cast<int16_t>(shape / 3 % 3),
                             static_cast<int16_t>(shape / 9 + 1)};
      for (int16_t xa : columns) {
        for (int16_t xb : columns) {
          for (int16_t xc : {int16_t{-16384}, int16_t{0}, int16_t{5}, int16_t{16383}}) {
            const raster::Triangle t{
                {xa, static_cast<int16_t>(std::min(y0 + dy[0], 16383)), 0, 0, 0},
                {xb, static_cast<int16_t>(std::min(y0 + dy[1], 16383)), 0, 0, 0},
                {xc, static_cast<int16_t>(std::min(y0 + dy[2], 16383)), 0, 0, 0}};
            const raster::Corners k = raster::sortByRow(t);
            if (!raster::overAtMostFourRows(k)) continue;
            for (raster::RowWindow window : {raster::RowWindow{0, 199}, raster::RowWindow{1, 1}}) {
              ASSERT_EQ(spansOf(k, window, [](auto&&... a) { raster::fewRowSpans(a...); }),
                        spansOf(k, window, [](auto&&... a) { raster::walkedSpans(a...); }))
                  << xa << " " << xb << " " << xc << " rows from " << y0 << " shape " << shape;
              ++checked;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 10000);
}

class FlatSpansTest : public RenderTest {};

// flatTriangle on narrow triangles against the edge walk's spans written by
// the plain fill: over the FrameBuffer and the kit's pages of one and four
// bytes a pixel, many triangles overlapping on one screen so that a store
// beyond a span would show.
TEST_F(FlatSpansTest, FlatTrianglesDrawTheWalkedSpans) {
  for (int16_t mode : {kModeVga, kModeSvga640, kModeSvga320}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(27);
    for (int round = 0; round < 40; ++round) {
      std::vector<raster::Triangle> triangles;
      std::vector<raster::RowWindow> windows;
      for (int i = 0; i < 300; ++i) {
        raster::Triangle t = fewRowTriangle(random);
        if (random() % 4 == 0) {
          // Taller ones too, which take the walk.
          t.c.screenY = static_cast<int16_t>(t.c.screenY + random() % 30);
        }
        triangles.push_back(t);
        raster::RowWindow w = windowOf(random);
        w.last = std::min<int32_t>(w.last, Display.ScreenMaxY);
        windows.push_back(w);
      }
      clearScreen();
      for (size_t i = 0; i < triangles.size(); ++i) {
        raster::flatTriangle(triangles[i], static_cast<int16_t>(i * 7 + 1), windows[i],
                             Display.EdgeTables);
      }
      const std::vector<uint8_t> drawn = screen();
      clearScreen();
      const raster::KitPage page;
      for (size_t i = 0; i < triangles.size(); ++i) {
        const raster::Triangle& t = triangles[i];
        if (raster::rejected(t)) continue;
        const auto low = static_cast<uint8_t>(i * 7 + 1);
        const auto wide = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(low)));
        raster::walkedSpans(raster::sortByRow(t), windows[i],
                            [&](int32_t y, int32_t left, int32_t right) {
                              right = std::min<int32_t>(right, Display.ScreenMaxX);
                              left = std::max(left, 0);
                              if (right - left <= 0) return;
                              if (mode == kModeVga) {
                                for (int32_t x = left; x < right; ++x) {
                                  Display.FrameBuffer[Display.RowOffsets[y] + x] = low;
                                }
                              } else {
                                page.span(left, right, y, wide);
                              }
                            });
      }
      ASSERT_EQ(drawn, screen()) << "round " << round;
    }
  }
}

}  // namespace

// The range of depth keys found from the depths: the lowest and highest
// farFirstKey of the depths taken, whatever their values and however many
// are taken at a time.
#include "render/depth_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/bit_cast.h"
#include "render/pipeline_sort.h"

namespace {

// The lowest and highest key of depths[0] to depths[count - 1], one key at a
// time.
std::pair<uint32_t, uint32_t> keyRange(const float* depths, size_t count) {
  uint32_t low = UINT32_MAX, high = 0;
  for (size_t i = 0; i < count; ++i) {
    low = std::min(low, depth_order::farFirstKey(depths[i]));
    high = std::max(high, depth_order::farFirstKey(depths[i]));
  }
  return {low, high};
}

float fromBits(uint32_t bits) { return bits::bitCast<float>(bits); }

TEST(DepthRange, IsTheRangeOfTheKeys) {
  const float nan = fromBits(0x7FC00000u), negativeNan = fromBits(0xFFC00001u);
  const float tiny = fromBits(0x00000001u), negativeTiny = fromBits(0x80000001u);
  const float inf = INFINITY, biggest = fromBits(0x7F7FFFFFu);
  const struct {
    const char* name;
    std::vector<float> depths;
  } cases[] = {
      {"none", {}},
      {"one", {3.5f}},
      {"only NaN", {nan, negativeNan, nan, nan, nan}},
      {"NaN among numbers", {1.0f, 2.0f, 3.0f, nan, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}},
      {"NaN first in every lane", {nan, nan, nan, nan, 9.0f, -2.0f, 0.5f, 7.0f, 1.0f}},
      {"zeros of both signs", {-0.0f, 0.0f, -0.0f, 0.0f, -0.0f}},
      {"only negative zero", {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f}},
      {"the smallest numbers", {tiny, negativeTiny, 0.0f, -0.0f, tiny, tiny}},
      {"infinities", {inf, -inf, 1.0f, 2.0f, 3.0f, 4.0f, -inf}},
      {"only minus infinity", {-inf, -inf, -inf, -inf, -inf}},
      {"the largest numbers", {biggest, -biggest, 0.0f, 1e-30f, -1e30f}},
      {"all equal", std::vector<float>(37, 12.25f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    depth_order::DepthRange range;
    range.add(c.depths.data(), c.depths.size());
    const auto [low, high] = keyRange(c.depths.data(), c.depths.size());
    EXPECT_EQ(range.lowKey(), low);
    EXPECT_EQ(range.highKey(), high);
  }
}

// Depths taken in pieces of any length, lanes and tails, give the range of
// them all.
TEST(DepthRange, TakesDepthsInPieces) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 200; ++trial) {
    const size_t count = random() % 300;
    std::vector<float> depths(count);
    for (float& depth : depths) {
      switch (random() % 8) {
        case 0:
          depth = fromBits(static_cast<uint32_t>(random()));  // any bits, NaNs too
          break;
        case 1:
          depth = random() % 2 ? -0.0f : 0.0f;
          break;
        default:
          depth = static_cast<float>(random() % 100000) / 7.0f - 1000.0f;
          break;
      }
    }
    // No NaN in some trials.
    if (trial % 2 == 0) {
      for (float& depth : depths)
        if (depth != depth) depth = 1.0f;
    }
    depth_order::DepthRange range;
    for (size_t first = 0; first < count;) {
      const size_t n = std::min(count - first, 1 + static_cast<size_t>(random() % 40));
      range.add(depths.data() + first, n);
      first += n;
    }
    SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << count << " depths");
    const auto [low, high] = keyRange(depths.data(), count);
    EXPECT_EQ(range.lowKey(), low);
    EXPECT_EQ(range.highKey(), high);
  }
}

}  // namespace

// The face sort the threads share gives exactly the one-thread order:
// farthest first, equal keys in the order they came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/bucket_sort.h"
#include "render/pipeline_sort.h"

namespace {

// The entries cut into pieces, each spread into buckets on its own, then each
// bucket gathered piece by piece and sorted: the buckets one after another.
std::vector<uint64_t> sortedByBuckets(const std::vector<uint64_t>& entries, size_t pieces,
                                      const depth_order::Buckets& buckets) {
  const size_t count = entries.size();
  std::vector<uint64_t> spread(count);
  std::vector<std::vector<uint32_t>> starts(pieces, std::vector<uint32_t>(buckets.count + 1));
  const auto begin = [&](size_t piece) { return count * piece / pieces; };
  for (size_t piece = 0; piece < pieces; ++piece) {
    depth_order::spreadIntoBuckets(entries.data() + begin(piece), begin(piece + 1) - begin(piece),
                                   buckets, starts[piece].data(), spread.data() + begin(piece));
  }
  std::vector<uint64_t> result, scratch(count);
  depth_order::BucketWork work;
  for (uint32_t bucket = 0; bucket < buckets.count; ++bucket) {
    const size_t first = result.size();
    for (size_t piece = 0; piece < pieces; ++piece) {
      result.insert(result.end(), spread.begin() + begin(piece) + starts[piece][bucket],
                    spread.begin() + begin(piece) + starts[piece][bucket + 1]);
    }
    depth_order::sortBucket(result.data() + first, result.size() - first, scratch.data(), work);
  }
  return result;
}

TEST(BucketSort, GivesTheStableOrderForEveryKindOfKeys) {
  struct Keys {
    const char* name;
    uint32_t (*make)(std::mt19937&);
  };
  const Keys kinds[] = {
      {"a few keys, many ties",
       [](std::mt19937& r) { return 1000 + static_cast<uint32_t>(r() % 7); }},
      {"a narrow range",
       [](std::mt19937& r) { return 0x40000000u + static_cast<uint32_t>(r() % 5000); }},
      {"any key, not-a-number's key included",
       [](std::mt19937& r) { return r() % 50 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(r()); }},
      {"one key far from the others",
       [](std::mt19937& r) {
         return r() % 1000 == 0 ? 5u : 0x80000000u + static_cast<uint32_t>(r() % 300);
       }},
      {"all equal", [](std::mt19937&) { return 77u; }},
  };
  std::mt19937 random(5);
  for (size_t pieces : {size_t{1}, size_t{5}, size_t{64}}) {
    for (const Keys& kind : kinds) {
      for (size_t count : {size_t{0}, size_t{47}, size_t{8192}, size_t{100003}}) {
        std::vector<uint64_t> entries(count);
        uint32_t low = UINT32_MAX, high = 0;
        for (size_t i = 0; i < count; ++i) {
          const uint32_t key = kind.make(random);
          low = std::min(low, key);
          high = std::max(high, key);
          entries[i] = depth_order::entryOf(key, static_cast<uint32_t>(i));
        }
        std::vector<uint64_t> expected = entries;
        std::stable_sort(expected.begin(), expected.end(), [](uint64_t p, uint64_t q) {
          return depth_order::keyOfEntry(p) < depth_order::keyOfEntry(q);
        });
        // Buckets made for the keys' own range, for a range the keys leave
        // on both sides (last frame's), and for every key there is.
        const struct {
          const char* name;
          uint32_t low, high;
        } ranges[] = {
            {"their own range", low, high},
            {"a narrower range", low + (high - low) / 3, high - (high - low) / 3},
            {"all keys", 0, UINT32_MAX},
        };
        for (const auto& range : ranges) {
          SCOPED_TRACE(testing::Message() << kind.name << ", " << count << " entries, " << pieces
                                          << " pieces, buckets for " << range.name);
          const depth_order::Buckets buckets =
              depth_order::bucketsFor(range.low, range.high, count);
          ASSERT_GE(buckets.count, 1u);
          ASSERT_LE(buckets.count, 2048u);
          ASSERT_TRUE(sortedByBuckets(entries, pieces, buckets) == expected);
        }
      }
    }
  }
}

}  // namespace

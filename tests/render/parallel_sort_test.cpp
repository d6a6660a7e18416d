// The face sort on several threads gives exactly the one-thread order:
// farthest first, equal keys in the order they came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/frame_workers.h"
#include "render/pipeline_sort.h"

namespace {

// Sorts generated depth entries on 2, 5 and 16 threads and compares each result with
// std::stable_sort run on the same entries by key alone. Keys come from a table of generators, and
// the smallest and largest key seen are passed to the sort along with the entries. The thread
// count is shared state outside the fixture, so TearDown puts it back to 1 after the test.
class ParallelSort : public ::testing::Test {
 protected:
  void TearDown() override { frame_workers::setThreadCount(1); }
};

TEST_F(ParallelSort, GivesTheStableOrderForEveryKindOfKeys) {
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
         // Nearly all keys lie in 300 neighbouring values, but the rare 5 stretches the range from
         // 5 to 0x8000012B.
         return r() % 1000 == 0 ? 5u : 0x80000000u + static_cast<uint32_t>(r() % 300);
       }},
      {"all equal", [](std::mt19937&) { return 77u; }},
  };
  std::mt19937 random(5);
  for (unsigned threads : {2u, 5u, 16u}) {
    frame_workers::setThreadCount(threads);
    for (const Keys& kind : kinds) {
      for (size_t count : {size_t{8192}, size_t{50000}, size_t{100003}}) {
        SCOPED_TRACE(testing::Message()
                     << kind.name << ", " << count << " entries, " << threads << " threads");
        std::vector<uint64_t> entries(count);
        // The start values are the wrong way round so that the first key replaces both; with equal
        // keys, low and high both end as 77.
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
        // In place, and gathered in an order of their own.
        std::vector<uint32_t> order(count);
        // order[0] is count - 1 and reversed[count - 1] is entries[0], so reading reversed through
        // order restores the arrival order that ties must keep.
        for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(count - 1 - i);
        std::vector<uint64_t> reversed(entries.rbegin(), entries.rend()), gathered(count);
        depth_order::sortByKeyInParallel(reversed.data(), order.data(), count, low, high,
                                         gathered.data());
        ASSERT_TRUE(gathered == expected);
        // Input and output are the same array here, so this runs after expected and reversed have
        // been copied from it.
        depth_order::sortByKeyInParallel(entries.data(), nullptr, count, low, high, entries.data());
        ASSERT_TRUE(entries == expected);
      }
    }
  }
}

}  // namespace

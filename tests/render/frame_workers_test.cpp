// The frame's worker threads run every piece of a job once, on as many
// threads as the job is worth, and come and go with the count.
#include "render/frame_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// The thread count outlives a single test, so each test sets the count it needs and the teardown
// puts it back to 1.
class FrameWorkers : public ::testing::Test {
 protected:
  void TearDown() override { frame_workers::setThreadCount(1); }
};

TEST_F(FrameWorkers, EveryChunkRunsOnceOnAWorkerOfTheJob) {
  for (unsigned threads : {1u, 2u, 5u, 16u}) {
    frame_workers::setThreadCount(threads);
    EXPECT_EQ(frame_workers::threadCount(), threads);
    for (size_t chunks : {size_t{0}, size_t{1}, size_t{3}, size_t{64}, size_t{1000}}) {
      for (unsigned asked : {1u, 4u, 100u}) {
        // One counter per chunk, atomic because several workers may write at once; a chunk skipped
        // or run twice shows as a count other than 1.
        std::vector<std::atomic<int>> runs(chunks);
        std::atomic<bool> workerInRange{true};
        // Worker numbers must stay below both limits: with 5 threads, asking for 4 allows 0 to 3,
        // asking for 100 allows 0 to 4.
        const unsigned used = std::min<unsigned>(asked, threads);
        frame_workers::forEachChunk(chunks, asked, [&](size_t chunk, unsigned worker) {
          runs[chunk].fetch_add(1);
          if (worker >= used) workerInRange = false;
        });
        for (size_t c = 0; c < chunks; ++c) EXPECT_EQ(runs[c].load(), 1) << c;
        EXPECT_TRUE(workerInRange);
      }
    }
  }
}

TEST_F(FrameWorkers, RangesCoverEveryItemOnce) {
  frame_workers::setThreadCount(6);
  for (size_t count : {size_t{0}, size_t{1}, size_t{999}, size_t{100000}}) {
    std::vector<int> seen(count, 0);
    // Plain ints suffice as long as the ranges don't overlap; an item missed or seen twice lowers
    // the count of ones.
    frame_workers::forEachRange(count, 1000, [&](size_t begin, size_t end, unsigned) {
      for (size_t i = begin; i < end; ++i) ++seen[i];
    });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(count));
  }
}

TEST_F(FrameWorkers, AJobIsWorthAsManyThreadsAsItsGrainAllows) {
  frame_workers::setThreadCount(8);
  EXPECT_EQ(frame_workers::threadsFor(0, 100), 1u);
  // Only whole grains count: 250 / 100 gives 2, no items still give 1, and 100000 / 100 is capped
  // at 8.
  EXPECT_EQ(frame_workers::threadsFor(250, 100), 2u);
  EXPECT_EQ(frame_workers::threadsFor(100000, 100), 8u);
  frame_workers::setThreadCount(0);  // taken as 1
  EXPECT_EQ(frame_workers::threadCount(), 1u);
  EXPECT_EQ(frame_workers::threadsFor(100000, 100), 1u);
}

}  // namespace

// Frame statistics: times between successive frames shown.
#include "host/frame_stats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, IntervalsBetweenSuccessiveFrames) {
  host::FrameStats stats;
  for (uint64_t micros : {1000, 11000, 16000, 36000, 46000}) host::recordFrame(stats, micros);
  // Intervals 10, 5, 20, 10 ms: 4 intervals over 45 ms.
  EXPECT_EQ(host::formatFrameStats(stats),
            "trovak: frames 5, ms per frame min 5.000 median 10.000 max 20.000, 88.9 frames per "
            "second\n");
}

TEST(FrameStats, EvenCountsTakeTheMeanOfTheMiddleTwo) {
  host::FrameStats stats;
  // Intervals of 2 and 4 ms, whose mean is 3.
  for (uint64_t micros : {0, 2000, 6000}) host::recordFrame(stats, micros);
  EXPECT_NE(host::formatFrameStats(stats).find("median 3.000"), std::string::npos);
}

TEST(FrameStats, TooFewFrames) {
  host::FrameStats stats;
  host::recordFrame(stats, 5);
  // rfind from position 0 checks the beginning only. One frame has no interval to measure.
  EXPECT_EQ(host::formatFrameStats(stats).rfind("trovak: frames 1 ", 0), 0u);
}

}  // namespace

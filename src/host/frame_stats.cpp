/*
 * Collects the times at which frames were shown and formats them as one line of statistics. The
 * figures come from the gaps between neighbouring frames, so N frames give N - 1 values and fewer
 * than two give none.
 */
#include "host/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace host {

void recordFrame(FrameStats& stats, uint64_t micros) { stats.presentMicros.push_back(micros); }

std::string formatFrameStats(const FrameStats& stats) {
  size_t frames = stats.presentMicros.size();
  char line[200];
  if (frames < 2) {
    std::snprintf(line, sizeof line,
                  "trovak: frames %zu (too few to time: ms per frame and frames per second need "
                  "two)\n",
                  frames);
    return line;
  }
  std::vector<double> intervals;
  for (size_t i = 1; i < frames; ++i) {
    intervals.push_back(static_cast<double>(stats.presentMicros[i] - stats.presentMicros[i - 1]) /
                        1000.0);
  }
  // Once sorted, the minimum is at the front, the maximum at the back and the median in the
  // middle.
  std::sort(intervals.begin(), intervals.end());
  size_t n = intervals.size();
  // Gaps of 10, 20 and 40 give 20; gaps of 10, 20, 30 and 40 give (20 + 30) / 2 = 25.
  double median = n % 2 == 1 ? intervals[n / 2] : (intervals[n / 2 - 1] + intervals[n / 2]) / 2;
  double totalMs =
      static_cast<double>(stats.presentMicros.back() - stats.presentMicros.front()) / 1000.0;
  // Counts gaps, not frames: frames at 0, 20 and 40 ms give 2 * 1000 / 40 = 50.
  double fps = totalMs > 0 ? static_cast<double>(n) * 1000.0 / totalMs : 0.0;
  std::snprintf(line, sizeof line,
                "trovak: frames %zu, ms per frame min %.3f median %.3f max %.3f, %.1f frames per "
                "second\n",
                frames, intervals.front(), median, intervals.back(), fps);
  return line;
}

}  // namespace host

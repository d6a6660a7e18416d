// Timing of the frames put on the display, for --stats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct FrameStats {
  std::vector<uint64_t> presentMicros;  // when each frame was shown
};

void recordFrame(FrameStats& stats, uint64_t micros);
// "frames N, ms per frame min A median B max C, F frames per second", with
// times measured between successive frames.
std::string formatFrameStats(const FrameStats& stats);

}  // namespace host

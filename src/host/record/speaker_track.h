// What the speaker played during a recording, and its samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/square_wave.h"

namespace host {

// The recording's clock counts ticks of 1 / ticksPerSecond from its start.
struct ToneChange {
  int64_t tick;
  uint16_t hertz;  // 0: silent
};

class SpeakerTrack {
 public:
  // The speaker plays hertz (0: stops) from the tick on.
  void change(int64_t tick, uint16_t hertz);
  // True when a tone ever sounded.
  bool beeped() const { return beeped_; }
  const std::vector<ToneChange>& changes() const { return changes_; }

 private:
  std::vector<ToneChange> changes_;
  bool beeped_ = false;
};

// The samples of a speaker track, in order, chunk after chunk.
class SpeakerSamples {
 public:
  SpeakerSamples(const SpeakerTrack& track, int ticksPerSecond, int sampleRate);
  // The next count samples.
  void fill(int16_t* samples, int count);

 private:
  const std::vector<ToneChange>& changes_;
  int ticksPerSecond_;
  int sampleRate_;
  int64_t sample_ = 0;  // samples made so far
  size_t next_ = 0;     // the first change not yet in force
  uint16_t hertz_ = 0;
  SquareWave wave_;
};

}  // namespace host

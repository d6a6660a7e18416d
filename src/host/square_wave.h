// The PC speaker's sound: a square wave at the tone's frequency, its phase
// running on across tone changes. The window plays it, a recording holds it.
#pragma once

#include <cstdint>

namespace host {

constexpr int16_t kSpeakerLevel = 3000;  // well below full scale, as a speaker beside a monitor

struct SquareWave {
  double phase = 0;  // the part of a period done, 0 to 1

  // The next sample at the rate for a tone of hertz (0: silence).
  int16_t next(uint32_t hertz, uint32_t sampleRate) {
    if (hertz == 0) return 0;
    phase += static_cast<double>(hertz) / sampleRate;
    if (phase >= 1.0) phase -= static_cast<int>(phase);
    return phase < 0.5 ? kSpeakerLevel : static_cast<int16_t>(-kSpeakerLevel);
  }
};

}  // namespace host

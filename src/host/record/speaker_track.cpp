#include "host/record/speaker_track.h"

namespace host {

void SpeakerTrack::change(int64_t tick, uint16_t hertz) {
  if (hertz != 0) beeped_ = true;
  // Only the last change of an instant is heard.
  if (!changes_.empty() && changes_.back().tick == tick) changes_.pop_back();
  uint16_t before = changes_.empty() ? 0 : changes_.back().hertz;
  if (hertz != before) changes_.push_back({tick, hertz});
}

SpeakerSamples::SpeakerSamples(const SpeakerTrack& track, int ticksPerSecond, int sampleRate)
    : changes_(track.changes()), ticksPerSecond_(ticksPerSecond), sampleRate_(sampleRate) {}

void SpeakerSamples::fill(int16_t* samples, int count) {
  for (int i = 0; i < count; ++i, ++sample_) {
    // A change at tick t is in force from the first sample at or after t.
    while (next_ < changes_.size() &&
           changes_[next_].tick * sampleRate_ <= sample_ * ticksPerSecond_) {
      hertz_ = changes_[next_++].hertz;
    }
    samples[i] = wave_.next(hertz_, static_cast<uint32_t>(sampleRate_));
  }
}

}  // namespace host

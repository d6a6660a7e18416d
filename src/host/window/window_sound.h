// The PC speaker through SDL audio: a square wave at the tone's frequency.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/square_wave.h"

namespace host {

class SpeakerSound {
 public:
  SpeakerSound() = default;
  ~SpeakerSound();
  SpeakerSound(const SpeakerSound&) = delete;
  SpeakerSound& operator=(const SpeakerSound&) = delete;

  // Starts the tone (0 for silence); the audio device opens at the first tone.
  void play(uint16_t hertz);
  void close();

  // The wave's state, read by the audio callback.
  std::atomic<uint32_t> toneHertz{0};
  uint32_t sampleRate = 44100;
  SquareWave wave;

 private:
  uint32_t device_ = 0;
};

}  // namespace host

/*
 * Opens an SDL audio device at the first audible tone and fills its buffers from the square wave
 * at whatever frequency was last stored.
 */
#include "host/window/window_sound.h"

#include <SDL.h>

namespace host {
namespace {

void audioCallback(void* user, Uint8* stream, int length) {
  auto* speaker = static_cast<SpeakerSound*>(user);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  int count = length / 2;
  // Read once, so a new tone begins with the next buffer.
  uint32_t hertz = speaker->toneHertz.load();
  for (int i = 0; i < count; ++i) samples[i] = speaker->wave.next(hertz, speaker->sampleRate);
}

}  // namespace

SpeakerSound::~SpeakerSound() { close(); }

void SpeakerSound::play(uint16_t hertz) {
  if (hertz != 0 && device_ == 0) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted = {};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = audioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    // Without a device the program simply runs on in silence, and the next tone tries again.
    if (device_ == 0) return;
    // The device opens paused, so the rate is set before the callback first uses it.
    sampleRate = static_cast<uint32_t>(obtained.freq);
    SDL_PauseAudioDevice(device_, 0);
  }
  toneHertz.store(hertz);
}

void SpeakerSound::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace host

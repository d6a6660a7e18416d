// The window host: the display in an SDL2 window (opened when a graphics mode
// is first set), keys from the window and the terminal, the speaker through
// SDL audio. Text stays on the terminal, as in the headless host.
#pragma once

#include <atomic>
#include <set>

#include "host/headless_host.h"
#include "host/square_wave.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

// True when a display can be opened: DISPLAY or WAYLAND_DISPLAY is set and
// SDL's video starts.
bool windowAvailable();

class WindowHost : public HeadlessHost {
 public:
  explicit WindowHost(const HostOptions& options);
  ~WindowHost() override;

  bool open(std::string& error) override;
  void textModeSet() override;
  void graphicsModeSet(int width, int height, int bitsPerPixel) override;
  void framePresented(const pc::DisplayView& view) override;
  void sound(uint16_t hertz) override;
  void nosound() override;
  void delay(uint16_t milliseconds) override;
  bool fetchInput(pc::InputNeed need) override;

  // The square wave's state, read by the audio callback.
  std::atomic<uint32_t> toneHertz{0};
  uint32_t sampleRate = 44100;
  SquareWave wave;

 protected:
  void shutDown() override;

 private:
  // Handles the window's waiting events; true when a key was queued.
  bool pumpEvents();
  void queueKey(uint8_t code, bool grey, bool release);
  void releaseHeldKeys(bool modifiersOnly);
  void draw(const pc::DisplayView& view);
  void captureWindow(int width, int height);
  void screenshot();
  void openAudio();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool shown_ = false;
  bool fullscreen_ = false;
  bool closed_ = false;
  bool closeEscHeld_ = false;   // the close pressed Esc and has not released it
  uint64_t closeEscPoint_ = 0;  // the delivery point counter at that press
  uint32_t audioDevice_ = 0;
  int windowFrames_ = 0;
  bool windowCaptureFailed_ = false;
  std::set<uint16_t> held_;  // (grey << 8) | code of the keys held down
};

}  // namespace host

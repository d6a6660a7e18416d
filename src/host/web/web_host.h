// The web host: the display in the page's canvas (the text screen and the
// graphics modes at their own size), keys from the page's keyboard events or
// a key script, the speaker through WebAudio, files from the page's folder in
// memory. It runs on the browser's one thread: each wait gives the browser its
// turn (Asyncify), and frames are paced to the display's refresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/frame_stats.h"
#include "host/held_keys.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/text_screen_clock.h"
#include "pc/machine.h"
#include "pc/scan_codes.h"

namespace host {

class WebHost : public pc::Host {
 public:
  explicit WebHost(const HostOptions& options);

  // Reads the key script; false with a message for standard error when it
  // cannot be used.
  bool open(std::string& error);
  // Queues the key script; called once the machine exists.
  void start();

  void writeOutput(const char* text, size_t length) override;
  void writeError(const char* text, size_t length) override;
  std::unique_ptr<pc::HostFile> openDosFile(const std::string& dosName) override;
  uint64_t monotonicMicros() override;
  void trace(const std::string& line) override;
  void textModeSet() override;
  void textScreenChanged() override;
  void textKeyWait() override;
  void graphicsModeSet(int width, int height, int bitsPerPixel) override;
  void framePresented(const pc::DisplayView& view) override;
  void sound(uint16_t hertz) override;
  void nosound() override;
  void delay(uint16_t milliseconds) override;
  bool fetchInput(pc::InputNeed need) override;
  [[noreturn]] void noMoreInput() override;
  [[noreturn]] void terminate(int status) override;

 private:
  // Queues the key events the page has seen; true when a key byte was queued.
  bool pumpKeys();
  // Puts the view on the canvas.
  void draw(const pc::DisplayView& view);
  // The text screen on the canvas, in the blink phase of the text clock now.
  void drawText();
  // Gives the browser its turn when it has not had one for a refresh's time.
  void giveTurnWhenDue();
  // Waits until the next frame is due at the pacing rate.
  void pace();

  HostOptions options_;
  bool scripted_ = false;
  std::vector<KeyEvent> script_;
  HeldKeys keys_;
  std::vector<uint32_t> pixels_;
  FrameStats stats_;
  bool textMode_ = true;
  TextScreenClock textClock_;
  double lastTurnMs_ = 0;
  double lastFrameMs_ = 0;
};

}  // namespace host

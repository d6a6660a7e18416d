// The window host: the emulated display in one SDL window from start-up to
// the end (the text screen, the graphics modes, the text screen again), keys
// from the window and the terminal, the speaker through SDL audio. After the
// program ends the window keeps its last screen until a key or the close.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "host/headless_host.h"
#include "host/window/script_feed.h"
#include "host/window/window_screen.h"
#include "host/window/window_sound.h"

namespace host {

// True when the display named can be opened: SDL's video starts with a
// driver that shows a window.
bool windowAvailable();

class WindowHost : public HeadlessHost {
 public:
  explicit WindowHost(const HostOptions& options);
  ~WindowHost() override;

  bool open(std::string& error) override;
  void textModeSet() override;
  void textScreenChanged() override;
  void textKeyWait() override;
  void graphicsModeSet(int width, int height, int bitsPerPixel) override;
  void framePresented(const pc::DisplayView& view) override;
  void sound(uint16_t hertz) override;
  void nosound() override;
  void delay(uint16_t milliseconds) override;
  bool fetchInput(pc::InputNeed need) override;

 protected:
  void queueScript() override;
  void keepLastScreen() override;
  void shutDown() override;

 private:
  // Handles the window's waiting events; true when a key was queued.
  bool pumpEvents();
  // The window's close button: Esc in a graphics mode, the end of the
  // program at a text screen, the end of keeping the last screen.
  bool closeWindow();
  // Queues what the key script has due now.
  void feedScript();
  void queueKey(uint8_t code, bool grey, bool release);
  void releaseHeldKeys(bool modifiersOnly);
  // Draws the text screen when it changed or its blink moved on (or always,
  // with force), at the blink phase of the host's clock.
  void drawText(bool force);
  // The text screen with the cursor shown, written to the next
  // text-NNNNN.png of --window-capture.
  void drawTextForCapture();
  // The picture, written to the next STEM-NNNNN.png of --window-capture too;
  // the first that cannot be written ends the window's capture.
  void showCaptured(const pc::DisplayView& view, const char* stem, int& count);
  // Waits for window events, at most until the next blink or script step.
  void waitForEvents();
  // After the end: keeps the window until a key or the close, or until
  // every wait of the key script has run; true when stopped by one.
  void keepUntilKey(uint64_t untilMicros);
  void screenshot();
  uint64_t blinkPhase();

  WindowScreen screen_;
  SpeakerSound speaker_;
  ScriptFeed feed_;
  bool textShown_ = true;  // text mode in force
  bool textDirty_ = true;  // the text screen changed since drawn
  uint64_t blinkOrigin_ = 0;
  uint64_t shownBlinkStep_ = ~uint64_t{0};
  uint64_t shownPhase_ = 0;
  uint64_t lastTextDraw_ = 0;
  int framesSinceModeSet_ = 0;
  int windowFrames_ = 0;
  int windowTextScreens_ = 0;
  bool windowCaptureFailed_ = false;
  bool closed_ = false;
  bool keeping_ = false;        // after the end, waiting for a key or the close
  bool keepingEnded_ = false;   // a key or the close came while keeping
  bool closeEscHeld_ = false;   // the close pressed Esc and has not released it
  uint64_t closeEscPoint_ = 0;  // the delivery point counter at that press
  std::set<uint16_t> held_;     // (grey << 8) | code of the keys held down
};

}  // namespace host

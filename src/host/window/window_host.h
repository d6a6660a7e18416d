// The window host: the emulated display in one SDL window from start-up to
// the end (the text screen, the graphics modes, the text screen again), keys
// from the window and the terminal, the speaker through SDL audio. After the
// program ends the window keeps its last screen until a key or the close.
#pragma once

#include <cstdint>
#include <string>

#include "host/console_host.h"
#include "host/held_keys.h"
#include "host/text_screen_clock.h"
#include "host/window/script_feed.h"
#include "host/window/window_screen.h"
#include "host/window/window_sound.h"
#include "host/window/window_title.h"

namespace host {

// True when the display named can be opened: SDL's video starts with a
// driver that shows a window.
bool windowAvailable();

class WindowHost : public ConsoleHost {
 public:
  explicit WindowHost(const HostOptions& options);
  ~WindowHost() override;

  bool open(std::string& error) override;
  void startAgain(const std::string& dosFolder) override;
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
  // Sets the window's title when it changed (or a notice ran out).
  void refreshTitle();

  WindowScreen screen_;
  SpeakerSound speaker_;
  ScriptFeed feed_;
  WindowTitle title_;
  std::string screenshotFolder_;  // absolute; empty with the reason in screenshotError_
  std::string screenshotError_;
  std::string droppedScene_;  // a scene dropped on the last screen, to run next
  bool textShown_ = true;     // text mode in force
  TextScreenClock textClock_;
  int framesSinceModeSet_ = 0;
  int windowFrames_ = 0;
  int windowTextScreens_ = 0;
  bool windowCaptureFailed_ = false;
  bool closed_ = false;
  bool keeping_ = false;       // after the end, waiting for a key or the close
  bool keepingEnded_ = false;  // a key or the close came while keeping
  HeldKeys keys_;
};

}  // namespace host

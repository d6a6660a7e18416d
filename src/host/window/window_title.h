// The window's title: what runs and what the screen shows, e.g.
// "trovak - CITY.ASC - 640x480x256" in a graphics mode, "trovak - CITY.ASC"
// at a text screen, "... - Press a key to close" once the program has
// ended, and for a few seconds a notice such as where a screenshot went.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class WindowTitle {
 public:
  // scenePath: the scene as the command line names it (empty: none); the
  // title shows its last part.
  explicit WindowTitle(const std::string& scenePath);

  void textMode();
  void graphicsMode(int width, int height, int bitsPerPixel);
  // The program has ended; the window waits for a key.
  void ended();
  // Shown at the end of the title (in place of "Press a key to close")
  // until untilMicros.
  void notice(const std::string& text, uint64_t untilMicros);
  // Drops a notice whose time is over; true when the title changed since
  // the last call, so that the window sets it again.
  bool changed(uint64_t nowMicros);
  // When the notice in force ends (0: none).
  uint64_t noticeEndMicros() const { return noticeEnd_; }
  std::string text() const;

 private:
  std::string scene_;
  std::string mode_;
  std::string notice_;
  uint64_t noticeEnd_ = 0;
  bool ended_ = false;
  bool changed_ = true;
};

}  // namespace host

/*
 * Builds the window's title from scene, mode, notice and end state, and notes each change so that
 * the caller sets it only when needed.
 */
#include "host/window/window_title.h"

namespace host {

WindowTitle::WindowTitle(const std::string& scenePath) {
  // DOS names folders with '\' as well as '/'.
  const size_t slash = scenePath.find_last_of("/\\");
  // "SCENES\CITY.ASC" gives "CITY.ASC"; a path with no separator is kept whole.
  scene_ = slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
}

void WindowTitle::textMode() {
  changed_ = changed_ || !mode_.empty();
  mode_.clear();
}

void WindowTitle::graphicsMode(int width, int height, int bitsPerPixel) {
  // 256 colours through the DAC, or 16 million direct.
  const std::string mode =
      std::to_string(width) + "x" + std::to_string(height) + (bitsPerPixel == 8 ? "x256" : "x16M");
  changed_ = changed_ || mode != mode_;
  mode_ = mode;
}

void WindowTitle::ended() {
  changed_ = changed_ || !ended_;
  ended_ = true;
}

void WindowTitle::notice(const std::string& text, uint64_t untilMicros) {
  changed_ = changed_ || text != notice_;
  notice_ = text;
  noticeEnd_ = untilMicros;
}

bool WindowTitle::changed(uint64_t nowMicros) {
  // An end of 0 means no notice is timed; a notice past its end is cleared and counts as a change.
  if (noticeEnd_ != 0 && nowMicros >= noticeEnd_) {
    notice_.clear();
    noticeEnd_ = 0;
    changed_ = true;
  }
  const bool was = changed_;
  // Asking clears the mark, so each change is reported once.
  changed_ = false;
  return was;
}

std::string WindowTitle::text() const {
  std::string title = "trovak";
  if (!scene_.empty()) title += " - " + scene_;
  if (!mode_.empty()) title += " - " + mode_;
  // Returns early, so a notice hides the closing prompt until it expires.
  if (!notice_.empty()) return title + " - " + notice_;
  if (ended_) title += " - Press a key to close";
  return title;
}

}  // namespace host

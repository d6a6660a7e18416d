// One updating line on a terminal's standard error while a headless run
// writes frames: frames done (of how many, when known), frames a second and
// the time left.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class ProgressLine {
 public:
  // Shows nothing unless switched on (standard error is a terminal).
  void enable(bool on) { enabled_ = on; }
  // The frames the run will show, 0 when not known.
  void expect(int frames) { total_ = frames; }
  // A frame was done at the time; the line is redrawn a few times a second.
  void frame(uint64_t micros);
  // Takes the line away (before other output, and at the end).
  void clear();

  // The line's text after done frames over elapsed microseconds.
  static std::string text(int done, int total, uint64_t elapsedMicros);

 private:
  bool enabled_ = false;
  bool shown_ = false;
  int total_ = 0;
  int done_ = 0;
  uint64_t startMicros_ = 0;
  uint64_t drawnMicros_ = 0;
};

}  // namespace host

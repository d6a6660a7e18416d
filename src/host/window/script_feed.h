// A key script fed to the machine in real time, for a window: the bytes
// between two waits are queued together, and those after a wait only once it
// has run. A wait begins once every byte queued before it has been delivered
// and, under a `frame N` line, once N - 1 frames have been shown in the
// graphics mode.
#pragma once

#include <cstdint>
#include <vector>

#include "host/key_script.h"

namespace host {

class ScriptFeed {
 public:
  explicit ScriptFeed(std::vector<KeyEvent> events = {});

  // Queues what is due at this time: bytes up to the next wait, a wait
  // begun, one that has run. graphics and framesShown describe the display
  // (frames shown since the graphics mode was set).
  void advance(uint64_t nowMicros, bool graphics, int framesShown);
  // The end of the running wait, or 0 when none runs.
  uint64_t waitEndMicros() const { return waiting_ ? waitEnd_ : 0; }
  // What the script's waits still hold back at the end of the program: the
  // rest of the running wait and every later wait in full.
  uint64_t remainingMicros(uint64_t nowMicros) const;

 private:
  std::vector<KeyEvent> events_;
  size_t next_ = 0;
  bool waiting_ = false;
  uint64_t waitEnd_ = 0;
};

}  // namespace host

// The keys a host's keyboard holds down, and the set-1 bytes its presses and
// releases send to the emulated PC: the make code, the break code (the make
// code with bit 7), each after 0xE0 for the grey keys. Shared by the window
// and the page, so that both follow one rule for a quick tap: a key released
// before the program could see it pressed stays down until the next delivery
// point (the release is queued at once, but delivered only at a point after
// the one that delivered the press).
#pragma once

#include <cstdint>
#include <set>

#include "pc/scan_codes.h"

namespace host {

class HeldKeys {
 public:
  // Queues the key's make code and notes it held (again, for a repeat).
  void press(uint8_t code, bool extended);
  void press(const pc::PcKey& key) { press(key.code, key.extended); }
  // Queues the key's break code; false (nothing queued) for a key that is
  // not held, such as one pressed before the focus came.
  bool release(uint8_t code, bool extended);
  bool release(const pc::PcKey& key) { return release(key.code, key.extended); }
  // Releases every key held (the focus went), or only Shift, Ctrl and Alt,
  // all at one delivery point; true when any was held.
  bool releaseAll(bool modifiersOnly = false);

  bool isHeld(uint8_t code, bool extended) const;
  bool empty() const { return held_.empty(); }

 private:
  // Queues the break code; with afterPrevious its first byte waits for a
  // point after the one that delivers the byte queued before it.
  static void queueRelease(uint8_t code, bool extended, bool afterPrevious);
  static uint16_t idOf(uint8_t code, bool extended) {
    return static_cast<uint16_t>((extended ? 0x100 : 0) | code);
  }

  std::set<uint16_t> held_;  // (extended << 8) | make code of each key held
};

}  // namespace host

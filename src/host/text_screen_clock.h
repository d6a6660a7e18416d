// The text screen's clock, for a host that shows the screen as it runs: the
// blink phase counted in display refreshes (70 a second, as VGA text mode
// refreshes) from the last restart, and when the screen is due a redraw. The
// cursor and the blinking characters change every 8 refreshes; text printed
// in a burst is drawn at most once a refresh.
// Header only: the window module takes from the program only what the
// program itself uses, and the headless host draws no text screen.
#pragma once

#include <cstdint>

namespace host {

class TextScreenClock {
 public:
  static constexpr uint64_t kRefreshHertz = 70;

  // The blink starts again (the PC starts, the program waits for a key): the
  // cursor shows from now.
  void restart(uint64_t nowMicros) { originMicros_ = nowMicros; }
  // The blink phase: refreshes since the restart.
  uint64_t phase(uint64_t nowMicros) const {
    if (nowMicros <= originMicros_) return 0;
    return (nowMicros - originMicros_) * kRefreshHertz / 1000000;
  }
  // The text on the screen changed.
  void changed() { dirty_ = true; }
  bool isDirty() const { return dirty_; }
  // A draw is due: the text changed, or the blink moved on since the last.
  bool drawDue(uint64_t nowMicros) const {
    return dirty_ || phase(nowMicros) / kRefreshesAStep != shownStep_;
  }
  // Text printed now may be drawn now: a refresh has passed since the last draw.
  bool burstDrawDue(uint64_t nowMicros) const {
    return nowMicros - lastDrawMicros_ >= 1000000 / kRefreshHertz;
  }
  // The screen was drawn at nowMicros in the blink phase given.
  void drawn(uint64_t nowMicros, uint64_t phase) {
    dirty_ = false;
    shownStep_ = phase / kRefreshesAStep;
    shownPhase_ = phase;
    lastDrawMicros_ = nowMicros;
  }
  // The blink phase of the screen last drawn.
  uint64_t shownPhase() const { return shownPhase_; }
  // When the blink moves on next after the screen last drawn.
  uint64_t nextStepMicros() const {
    // Rounded up, so that the phase has moved on by then.
    return originMicros_ +
           ((shownStep_ + 1) * kRefreshesAStep * 1000000 + kRefreshHertz - 1) / kRefreshHertz;
  }

 private:
  static constexpr uint64_t kRefreshesAStep = 8;

  uint64_t originMicros_ = 0;
  bool dirty_ = true;
  uint64_t shownStep_ = ~uint64_t{0};  // none drawn yet
  uint64_t shownPhase_ = 0;
  uint64_t lastDrawMicros_ = 0;
};

}  // namespace host

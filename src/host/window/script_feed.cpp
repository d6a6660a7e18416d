/*
 * Walks a key script with one cursor that repeated advance calls move on, stopping at whatever
 * still holds it back.
 */
#include "host/window/script_feed.h"

#include <utility>

#include "pc/machine.h"

namespace host {

ScriptFeed::ScriptFeed(std::vector<KeyEvent> events) : events_(std::move(events)) {}

void ScriptFeed::advance(uint64_t nowMicros, bool graphics, int framesShown) {
  while (next_ < events_.size()) {
    const KeyEvent& event = events_[next_];
    if (!event.isWait()) {
      pc::queueKeyByte(event.byte, event.frame);
      ++next_;
      continue;
    }
    if (!waiting_) {
      if (pc::keyBytesQueued() != 0) return;
      // Under frame 1 the graphics mode alone is enough; frame 3 needs two frames shown as well.
      if (event.frame > 0 && !(graphics && framesShown >= event.frame - 1)) return;
      waiting_ = true;
      waitEnd_ = nowMicros + uint64_t(event.waitMillis) * 1000;
    }
    // A wait of 0 ms ends in the call that began it.
    if (nowMicros < waitEnd_) return;
    waiting_ = false;
    ++next_;
  }
}

uint64_t ScriptFeed::remainingMicros(uint64_t nowMicros) const {
  uint64_t total = 0;
  size_t from = next_;
  if (waiting_) {
    if (waitEnd_ > nowMicros) total += waitEnd_ - nowMicros;
    // Already counted by its rest, so the loop must not add it in full.
    ++from;
  }
  for (size_t i = from; i < events_.size(); ++i) {
    if (events_[i].isWait()) total += uint64_t(events_[i].waitMillis) * 1000;
  }
  return total;
}

}  // namespace host

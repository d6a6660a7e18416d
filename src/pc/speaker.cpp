// The PC speaker, delays and the BIOS tick count.
#include <string>

#include "pc/machine.h"

namespace pc {

void sound(uint16_t hertz) {
  traceEvent("sound " + std::to_string(hertz));
  machine().host->sound(hertz);
}

void nosound() {
  traceEvent("nosound");
  machine().host->nosound();
}

namespace {

void speakerDelay(uint16_t milliseconds) {
  traceEvent("delay " + std::to_string(milliseconds));
  machine().host->delay(milliseconds);
}

}  // namespace

void delay(uint16_t milliseconds) {
  speakerDelay(milliseconds);
  beginDeliveryPoint();
  deliverKeys();
}

void biosBeep() {
  constexpr uint16_t kBeepHertz = 896;         // timer divisor 1331
  constexpr uint16_t kBeepMilliseconds = 484;  // 31/64 second
  sound(kBeepHertz);
  speakerDelay(kBeepMilliseconds);
  nosound();
}

uint32_t biosTickCount() {
  Machine& m = machine();
  uint64_t elapsed = m.host->monotonicMicros() - m.startMicros;
  // 1193182 / 65536 ticks a second; the product fits 64 bits for 178 days.
  return static_cast<uint32_t>(elapsed * 1193182u / (65536u * 1000000ull));
}

}  // namespace pc

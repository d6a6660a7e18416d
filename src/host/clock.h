// The host's monotonic clock and sleeping on it.
#pragma once

#include <cstdint>

namespace host {

// Microseconds since a fixed point in the past; never goes back.
uint64_t monotonicMicros();
// Sleeps for the given microseconds (resumed when a signal interrupts it).
void sleepMicros(uint64_t micros);

}  // namespace host

/*
 * Reads CLOCK_MONOTONIC as whole microseconds and sleeps for a given number of them.
 */
#include "host/clock.h"

#include <time.h>

#include <cerrno>

namespace host {

uint64_t monotonicMicros() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

void sleepMicros(uint64_t micros) {
  struct timespec request = {static_cast<time_t>(micros / 1000000),
                             static_cast<long>(micros % 1000000) * 1000};
  // nanosleep writes the unslept remainder back into request, so a retry waits only for what is
  // left.
  while (nanosleep(&request, &request) != 0 && errno == EINTR) {
  }
}

}  // namespace host

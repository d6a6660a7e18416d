#include "host/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace host {
namespace {

volatile sig_atomic_t StopSignal = 0;

void noteSignal(int signal) { StopSignal = signal; }

}  // namespace

void catchStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait for input returns to look at it
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stopSignal() { return StopSignal; }

}  // namespace host

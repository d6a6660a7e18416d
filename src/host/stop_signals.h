// SIGTERM, SIGINT and SIGHUP during a recording: the handler only notes the
// signal; the host ends the run through terminate at its next call, so that
// the recording is completed on this way out too.
#pragma once

namespace host {

// Installs the handlers (once).
void catchStopSignals();
// The signal that asked the run to stop, 0 when none came.
int stopSignal();

}  // namespace host

// Signals: every one that can be caught gives the terminal back, and the ones
// that end the run end it through the host's own ending (the trace flushed,
// the statistics printed) at the next safe point, then as the signal would.
#pragma once

namespace host {

// Installs the handlers (once):
// - signals that end a program (INT, TERM, HUP, QUIT, PIPE, ALRM, USR1, USR2,
//   the real-time ones, ...) set the pending signal and wake any wait on
//   signalWakeDescriptor; a second one before the run has ended ends it at
//   once. A signal ignored when the program started stays ignored.
// - the faults (SEGV, BUS, FPE, ILL, ABRT, TRAP, SYS) restore the terminal and
//   go on to the action that was in force before (the default, or a
//   sanitizer's report): nothing else is safe there.
// - TSTP restores the terminal, stops, and sets raw mode again on continuing.
// - XFSZ raised by a write past the file size limit is left to the write,
//   which fails and is reported; sent by another process it ends the run.
void installSignalHandlers();

// The signal that asked the run to end, 0 while none has.
int pendingSignal();

// Readable once a signal asks the run to end (-1 before the handlers are
// installed): a wait polls it beside its own descriptor.
int signalWakeDescriptor();

// Ends the process by the signal with its default action, as it would have
// ended without the handlers.
[[noreturn]] void endBySignal(int signal);

}  // namespace host

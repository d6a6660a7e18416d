// The terminal: text output, raw key input, and putting it back as it was.
#pragma once

#include <cstddef>

namespace host {

bool stdoutIsTerminal();
bool stdinIsTerminal();
bool stderrIsTerminal();
// Clears the terminal screen (only when standard output is a terminal).
void clearTerminal();
// Writes all of the bytes to a file descriptor; 0, or the errno of the write
// that failed.
int writeAll(int fd, const char* text, size_t length);

// Switches standard input to raw mode (no line editing, no echo; signals
// still work) and arranges for it to be restored at exit. Does nothing when
// standard input is not a terminal. The signal handlers (host/signals.h)
// restore it on every signal that can be caught.
void enterRawMode();
// Puts the terminal back (idempotent; safe from a signal handler).
void restoreTerminal();
// For a stop signal: puts the terminal back and says whether raw mode was on;
// resumeRawMode sets it again once the program continues. Both are safe from
// a signal handler.
bool suspendRawMode();
void resumeRawMode();

// One byte from standard input: waits up to timeoutMs (-1 for ever). Returns
// the byte, -1 when none came in time or a signal asks the run to end, -2 at
// the end of the input.
int readInputByte(int timeoutMs);

}  // namespace host

// The terminal: text output, raw key input, and putting it back as it was.
#pragma once

#include <cstddef>

namespace host {

bool stdoutIsTerminal();
bool stdinIsTerminal();
bool stderrIsTerminal();
// Clears the terminal screen (only when standard output is a terminal).
void clearTerminal();
// Writes all of the bytes to a file descriptor.
void writeAll(int fd, const char* text, size_t length);

// Switches standard input to raw mode (no line editing, no echo; signals
// still work) and arranges for it to be restored at exit and on SIGINT,
// SIGTERM and SIGHUP. Does nothing when standard input is not a terminal.
void enterRawMode();
// Puts the terminal back (idempotent; safe from a signal handler).
void restoreTerminal();

// One byte from standard input: waits up to timeoutMs (-1 for ever). Returns
// the byte, -1 when none came in time, -2 at the end of the input.
int readInputByte(int timeoutMs);

}  // namespace host

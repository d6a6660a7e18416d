// Start-up, command line and shutdown.
#pragma once

#include <cstdint>

// BIOS timer ticks per second, as the elapsed time is reported.
constexpr double ticksPerSecond = 18.2;

// The positional command line: argv[0] is the program name. Returns the exit
// status after the viewing loop; every other ending terminates the program.
int runViewer(int argc, const char* const* argv);
// Threads that draw the frames, the main thread included: a setting of the
// host, given before runViewer. 1 (the start value) draws on one thread.
void setDrawingThreads(unsigned count);

// The banner line, the credit line and an empty line.
void printBanner();
void printUsage();
void printHelp();
// Twelve lines of ASCII art printed after the time taken.
void printClosingPanel();
// "Time taken = ..." for two BIOS tick readings, the second minus the first in
// unsigned 32-bit arithmetic.
void printTimeTaken(uint32_t firstTick, uint32_t secondTick);
// atol, truncated to its low 16 bits read as signed.
int16_t parseNumber(const char* text);

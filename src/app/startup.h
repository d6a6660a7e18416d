// Start-up, command line and shutdown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// BIOS timer ticks per second, as the elapsed time is reported.
constexpr double ticksPerSecond = 18.2;

// The positional command line: argv[0] is the program name. Returns the exit
// status after the viewing loop; every other ending terminates the program.
int runViewer(int argc, const char* const* argv);
// Threads that draw the frames, the main thread included: a setting of the
// host, given before runViewer. 1 (the start value) draws on one thread.
void setDrawingThreads(unsigned count);
// The instruction set of the frame's arithmetic by name (scalar, sse2, avx2,
// avx512; the best this CPU runs is in force unless one is given): a setting
// of the host, given before runViewer. False, with the reason, for a name that
// is none of them or one this CPU or build does not run.
bool useInstructionSetNamed(std::string_view name, std::string& reason);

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

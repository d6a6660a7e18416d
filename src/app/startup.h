// Start-up, command line and shutdown.
#pragma once

#include <cstdint>

constexpr float ticksPerSecond = 18.2f;

// The positional command line: argv[0] is the program name. Returns the exit
// status after the viewing loop; every other ending terminates the program.
int runViewer(int argc, const char* const* argv);

void printUsage();
void printHelp();
// atol, truncated to its low 16 bits read as signed.
int16_t parseNumber(const char* text);

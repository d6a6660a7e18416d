// The interactive viewing loop.
#pragma once

#include <cstdint>

void runInteractive();
void beep(uint16_t hertz);

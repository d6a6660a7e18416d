// The viewer's own keyboard interrupt handler and its table of held keys.
#pragma once

#include <cstdint>

// One entry per set-1 make code: 1 while the key is held.
extern volatile uint8_t KeyStateTable[128];

void installKeyboardHandler();
void removeKeyboardHandler();
// The interrupt 9 service routine.
void keyboardInterruptHandler();

void resetKeyboardState();

// The viewer's interrupt 9 service routine: one byte from the keyboard
// controller becomes one byte of the table of held keys.
#include "input/keyboard_handler.h"

#include "pc/pc.h"

volatile uint8_t KeyStateTable[128];

namespace {

constexpr uint8_t kKeyboardVector = 0x09;
constexpr uint16_t kKeyboardDataPort = 0x60;
constexpr uint16_t kPicCommandPort = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;

// The vector in force before installation, put back at removal.
pc::InterruptHandler savedKeyboardVector = nullptr;
// The table as the handler reaches it. Statically valid, and recorded again
// before the vector is changed, so the handler never runs without a table.
volatile uint8_t* handlerTable = KeyStateTable;

}  // namespace

void keyboardInterruptHandler() {
  const uint8_t code = pc::inp(kKeyboardDataPort);
  if (code < 0x80) {
    handlerTable[code] = 1;  // make code: the key is down
  } else {
    // Break code, or a prefix byte (0xE0, 0xE1): clears the entry of its low 7 bits.
    handlerTable[code & 0x7F] = 0;
  }
  pc::outp(kPicCommandPort, kEndOfInterrupt);
}

void installKeyboardHandler() {
  pc::print("Installing alternative keyboard handler\n");
  savedKeyboardVector = pc::dosGetVector(kKeyboardVector);
  handlerTable = KeyStateTable;
  pc::dosSetVector(kKeyboardVector, keyboardInterruptHandler);
}

void removeKeyboardHandler() {
  pc::dosSetVector(kKeyboardVector, savedKeyboardVector);
  pc::print("Re-installed old keyboard handler\n");
}

void resetKeyboardState() {
  for (auto& entry : KeyStateTable) entry = 0;
  savedKeyboardVector = nullptr;
  handlerTable = KeyStateTable;
}

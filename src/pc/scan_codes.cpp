#include "pc/scan_codes.h"

#include <array>

namespace pc {
namespace {

// The characters of the keys without a prefix, by make code: the BIOS handler
// looks one up for every key pressed.
struct CharacterTables {
  std::array<char, 0x80> plain{};
  std::array<char, 0x80> shifted{};
};

constexpr CharacterTables makeCharacterTables() {
  CharacterTables tables;
  for (const PcKey& key : kPcKeys) {
    if (key.extended) continue;
    tables.plain[key.code] = key.plain;
    tables.shifted[key.code] = key.shifted;
  }
  return tables;
}

constexpr CharacterTables kCharacters = makeCharacterTables();

constexpr uint8_t kKeypadStar = scanCode("KpStar");

}  // namespace

char scanCodeCharacter(uint8_t scan, bool shifted) {
  if (scan >= kCharacters.plain.size()) return 0;
  return shifted ? kCharacters.shifted[scan] : kCharacters.plain[scan];
}

bool scanCodeForCharacter(char c, uint8_t& scan, bool& shifted) {
  if (c == '\n') c = '\r';
  if (c == 127) c = 8;
  if (c == 0) return false;
  // Unshifted keys first, so that Enter, Tab and Backspace come without Shift;
  // keypad '*' is left out: the main block's Shift+8 is the usual one.
  for (bool withShift : {false, true}) {
    for (const PcKey& key : kPcKeys) {
      if (key.extended || key.code == kKeypadStar) continue;
      if ((withShift ? key.shifted : key.plain) == c) {
        scan = key.code;
        shifted = withShift;
        return true;
      }
    }
  }
  return false;
}

}  // namespace pc

// The US keyboard layout in scan-code set 1: which character each make code
// gives, plain and with Shift, and the other way round.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanCtrl = 0x1D;
constexpr uint8_t kScanLeftShift = 0x2A;
constexpr uint8_t kScanRightShift = 0x36;
constexpr uint8_t kScanAlt = 0x38;
constexpr uint8_t kScanCapsLock = 0x3A;
constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;
constexpr uint8_t kPausePrefix = 0xE1;

// The character of a make code (0x01 to 0x39), or 0 when it gives none.
char scanCodeCharacter(uint8_t scan, bool shifted);

// The make code that types c and whether Shift must be held; false when no
// key types it. '\n' and '\r' are Enter, 27 Esc, '\t' Tab, 8 and 127 Backspace.
bool scanCodeForCharacter(char c, uint8_t& scan, bool& shifted);

}  // namespace pc

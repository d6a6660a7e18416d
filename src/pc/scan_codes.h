// The keys of the 101-key US keyboard in scan-code set 1: one table of each
// key's name, make code, 0xE0 prefix and the characters it types. Key scripts
// name keys by it, the window maps its keys through it, the BIOS handler reads
// its characters from it, and the viewer's controls take their codes from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace pc {

struct PcKey {
  const char* name;
  uint8_t code;   // make code; the break code adds kBreakBit
  bool extended;  // sent with an 0xE0 prefix (the grey keys)
  char plain;     // the character it types, 0 when none
  char shifted;   // with Shift held
};

constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;
constexpr uint8_t kPausePrefix = 0xE1;

// Names: the main block's keys by what they show ("A", "7", "Minus"), the
// keypad's by their keypad role ("Up" is keypad 8, "Home" keypad 7), and the
// grey keys with "Grey" before the keypad name they share a code with.
inline constexpr PcKey kPcKeys[] = {
    {"Esc", 0x01, false, 27, 27},
    {"1", 0x02, false, '1', '!'},
    {"2", 0x03, false, '2', '@'},
    {"3", 0x04, false, '3', '#'},
    {"4", 0x05, false, '4', '$'},
    {"5", 0x06, false, '5', '%'},
    {"6", 0x07, false, '6', '^'},
    {"7", 0x08, false, '7', '&'},
    {"8", 0x09, false, '8', '*'},
    {"9", 0x0A, false, '9', '('},
    {"0", 0x0B, false, '0', ')'},
    {"Minus", 0x0C, false, '-', '_'},
    {"Equals", 0x0D, false, '=', '+'},
    {"Backspace", 0x0E, false, 8, 8},
    {"Tab", 0x0F, false, '\t', '\t'},
    {"Q", 0x10, false, 'q', 'Q'},
    {"W", 0x11, false, 'w', 'W'},
    {"E", 0x12, false, 'e', 'E'},
    {"R", 0x13, false, 'r', 'R'},
    {"T", 0x14, false, 't', 'T'},
    {"Y", 0x15, false, 'y', 'Y'},
    {"U", 0x16, false, 'u', 'U'},
    {"I", 0x17, false, 'i', 'I'},
    {"O", 0x18, false, 'o', 'O'},
    {"P", 0x19, false, 'p', 'P'},
    {"LBracket", 0x1A, false, '[', '{'},
    {"RBracket", 0x1B, false, ']', '}'},
    {"Enter", 0x1C, false, '\r', '\r'},
    {"Ctrl", 0x1D, false, 0, 0},
    {"A", 0x1E, false, 'a', 'A'},
    {"S", 0x1F, false, 's', 'S'},
    {"D", 0x20, false, 'd', 'D'},
    {"F", 0x21, false, 'f', 'F'},
    {"G", 0x22, false, 'g', 'G'},
    {"H", 0x23, false, 'h', 'H'},
    {"J", 0x24, false, 'j', 'J'},
    {"K", 0x25, false, 'k', 'K'},
    {"L", 0x26, false, 'l', 'L'},
    {"Semicolon", 0x27, false, ';', ':'},
    {"Quote", 0x28, false, '\'', '"'},
    {"Backquote", 0x29, false, '`', '~'},
    {"LShift", 0x2A, false, 0, 0},
    {"Backslash", 0x2B, false, '\\', '|'},
    {"Z", 0x2C, false, 'z', 'Z'},
    {"X", 0x2D, false, 'x', 'X'},
    {"C", 0x2E, false, 'c', 'C'},
    {"V", 0x2F, false, 'v', 'V'},
    {"B", 0x30, false, 'b', 'B'},
    {"N", 0x31, false, 'n', 'N'},
    {"M", 0x32, false, 'm', 'M'},
    {"Comma", 0x33, false, ',', '<'},
    {"Period", 0x34, false, '.', '>'},
    {"Slash", 0x35, false, '/', '?'},
    {"RShift", 0x36, false, 0, 0},
    {"KpStar", 0x37, false, '*', '*'},
    {"Alt", 0x38, false, 0, 0},
    {"Space", 0x39, false, ' ', ' '},
    {"CapsLock", 0x3A, false, 0, 0},
    {"F1", 0x3B, false, 0, 0},
    {"F2", 0x3C, false, 0, 0},
    {"F3", 0x3D, false, 0, 0},
    {"F4", 0x3E, false, 0, 0},
    {"F5", 0x3F, false, 0, 0},
    {"F6", 0x40, false, 0, 0},
    {"F7", 0x41, false, 0, 0},
    {"F8", 0x42, false, 0, 0},
    {"F9", 0x43, false, 0, 0},
    {"F10", 0x44, false, 0, 0},
    {"NumLock", 0x45, false, 0, 0},
    {"ScrollLock", 0x46, false, 0, 0},
    {"Home", 0x47, false, 0, 0},
    {"Up", 0x48, false, 0, 0},
    {"PgUp", 0x49, false, 0, 0},
    {"KpMinus", 0x4A, false, 0, 0},
    {"Left", 0x4B, false, 0, 0},
    {"Kp5", 0x4C, false, 0, 0},
    {"Right", 0x4D, false, 0, 0},
    {"KpPlus", 0x4E, false, 0, 0},
    {"End", 0x4F, false, 0, 0},
    {"Down", 0x50, false, 0, 0},
    {"PgDn", 0x51, false, 0, 0},
    {"Ins", 0x52, false, 0, 0},
    {"Del", 0x53, false, 0, 0},
    {"F11", 0x57, false, 0, 0},
    {"F12", 0x58, false, 0, 0},
    {"KpEnter", 0x1C, true, '\r', '\r'},
    {"RCtrl", 0x1D, true, 0, 0},
    {"KpSlash", 0x35, true, '/', '/'},
    {"RAlt", 0x38, true, 0, 0},
    {"GreyHome", 0x47, true, 0, 0},
    {"GreyUp", 0x48, true, 0, 0},
    {"GreyPgUp", 0x49, true, 0, 0},
    {"GreyLeft", 0x4B, true, 0, 0},
    {"GreyRight", 0x4D, true, 0, 0},
    {"GreyEnd", 0x4F, true, 0, 0},
    {"GreyDown", 0x50, true, 0, 0},
    {"GreyPgDn", 0x51, true, 0, 0},
    {"GreyIns", 0x52, true, 0, 0},
    {"GreyDel", 0x53, true, 0, 0},
};

// The place of a key name in kPcKeys, or -1. (Indices rather than pointers,
// so that compile-time lookups stay constant expressions under the
// sanitizers' null checks.)
constexpr int pcKeyIndex(std::string_view name) {
  for (size_t i = 0; i < std::size(kPcKeys); ++i) {
    if (name == kPcKeys[i].name) return static_cast<int>(i);
  }
  return -1;
}

// The key of a name, or nullptr.
inline const PcKey* findPcKey(std::string_view name) {
  const int index = pcKeyIndex(name);
  return index < 0 ? nullptr : &kPcKeys[index];
}

// The place in kPcKeys of a key name known when compiling; a name the table
// lacks does not compile.
consteval int pcKeyAt(std::string_view name) {
  const int index = pcKeyIndex(name);
  return index >= 0 ? index : throw "no such key";
}

// The make code of a key name known when compiling ("Esc", "Up", ...).
consteval uint8_t scanCode(std::string_view name) { return kPcKeys[pcKeyAt(name)].code; }

constexpr uint8_t kScanEsc = scanCode("Esc");
constexpr uint8_t kScanEnter = scanCode("Enter");
constexpr uint8_t kScanCtrl = scanCode("Ctrl");
constexpr uint8_t kScanLeftShift = scanCode("LShift");
constexpr uint8_t kScanRightShift = scanCode("RShift");
constexpr uint8_t kScanAlt = scanCode("Alt");
constexpr uint8_t kScanCapsLock = scanCode("CapsLock");

// The character that a key without the 0xE0 prefix types, or 0 when it gives
// none.
char scanCodeCharacter(uint8_t scan, bool shifted);

// The make code that types c and whether Shift must be held; false when no
// key types it. '\n' and '\r' are Enter, 27 Esc, '\t' Tab, 8 and 127
// Backspace; '*' is Shift+8 and '/' the main block's key.
bool scanCodeForCharacter(char c, uint8_t& scan, bool& shifted);

}  // namespace pc

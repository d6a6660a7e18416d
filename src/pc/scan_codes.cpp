#include "pc/scan_codes.h"

namespace pc {
namespace {

// Index: make code. Entries 0x01 to 0x39; 0 where the key types nothing.
constexpr char kPlain[0x3A] = {0,   27,  '1', '2',  '3',  '4', '5', '6',  '7', '8', '9', '0',
                               '-', '=', 8,   '\t', 'q',  'w', 'e', 'r',  't', 'y', 'u', 'i',
                               'o', 'p', '[', ']',  '\r', 0,   'a', 's',  'd', 'f', 'g', 'h',
                               'j', 'k', 'l', ';',  '\'', '`', 0,   '\\', 'z', 'x', 'c', 'v',
                               'b', 'n', 'm', ',',  '.',  '/', 0,   '*',  0,   ' '};
constexpr char kShifted[0x3A] = {0,   27,  '!', '@',  '#',  '$', '%', '^', '&', '*', '(', ')',
                                 '_', '+', 8,   '\t', 'Q',  'W', 'E', 'R', 'T', 'Y', 'U', 'I',
                                 'O', 'P', '{', '}',  '\r', 0,   'A', 'S', 'D', 'F', 'G', 'H',
                                 'J', 'K', 'L', ':',  '"',  '~', 0,   '|', 'Z', 'X', 'C', 'V',
                                 'B', 'N', 'M', '<',  '>',  '?', 0,   '*', 0,   ' '};

}  // namespace

char scanCodeCharacter(uint8_t scan, bool shifted) {
  if (scan >= sizeof(kPlain)) return 0;
  return shifted ? kShifted[scan] : kPlain[scan];
}

bool scanCodeForCharacter(char c, uint8_t& scan, bool& shifted) {
  if (c == '\n') c = '\r';
  if (c == 127) c = 8;
  if (c == 0) return false;
  for (uint8_t code = 1; code < sizeof(kPlain); ++code) {
    if (code == 0x37) continue;  // keypad '*': the main row's Shift+8 is the usual one
    if (kPlain[code] == c) {
      scan = code;
      shifted = false;
      return true;
    }
  }
  for (uint8_t code = 1; code < sizeof(kShifted); ++code) {
    if (code == 0x37) continue;
    if (kShifted[code] == c) {
      scan = code;
      shifted = true;
      return true;
    }
  }
  return false;
}

}  // namespace pc

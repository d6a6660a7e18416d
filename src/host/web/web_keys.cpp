/*
 * Turns the browser's name for a physical key into a pointer to the matching entry of pc::kPcKeys.
 * The table pairs each KeyboardEvent.code with an index that pc::pcKeyAt finds from the PC key's
 * name; the table is constexpr, so those searches are done while compiling and none is left for
 * run time. A lookup goes from code to row to index to entry, and it keeps no state, so calls may
 * come in any order. To support another key, add a row whose PC name exists in pc::kPcKeys.
 */
#include "host/web/web_keys.h"

namespace host {
namespace {

// One row of the table. The code views a string literal, which lasts as long as the program, so
// nothing is copied or freed. The index is used without a range check, so it must be a valid
// position in pc::kPcKeys.
struct PageKey {
  std::string_view code;
  int pcKey;  // index into pc::kPcKeys
};

// KeyboardEvent.code names a key by its place on today's keyboards, which is
// where the PC keyboard had it: the keypad keeps its keypad codes whatever
// Num Lock says, the grey block its 0xE0 codes.
constexpr PageKey kPageKeys[] = {
    {"Escape", pc::pcKeyAt("Esc")},
    {"Minus", pc::pcKeyAt("Minus")},
    {"Equal", pc::pcKeyAt("Equals")},
    {"Backspace", pc::pcKeyAt("Backspace")},
    {"Tab", pc::pcKeyAt("Tab")},
    {"BracketLeft", pc::pcKeyAt("LBracket")},
    {"BracketRight", pc::pcKeyAt("RBracket")},
    {"Enter", pc::pcKeyAt("Enter")},
    {"ControlLeft", pc::pcKeyAt("Ctrl")},
    {"Semicolon", pc::pcKeyAt("Semicolon")},
    {"Quote", pc::pcKeyAt("Quote")},
    {"Backquote", pc::pcKeyAt("Backquote")},
    {"ShiftLeft", pc::pcKeyAt("LShift")},
    {"Backslash", pc::pcKeyAt("Backslash")},
    {"Comma", pc::pcKeyAt("Comma")},
    {"Period", pc::pcKeyAt("Period")},
    {"Slash", pc::pcKeyAt("Slash")},
    {"ShiftRight", pc::pcKeyAt("RShift")},
    {"NumpadMultiply", pc::pcKeyAt("KpStar")},
    {"AltLeft", pc::pcKeyAt("Alt")},
    {"Space", pc::pcKeyAt("Space")},
    {"CapsLock", pc::pcKeyAt("CapsLock")},
    {"NumLock", pc::pcKeyAt("NumLock")},
    {"ScrollLock", pc::pcKeyAt("ScrollLock")},
    {"Numpad7", pc::pcKeyAt("Home")},
    {"Numpad8", pc::pcKeyAt("Up")},
    {"Numpad9", pc::pcKeyAt("PgUp")},
    {"NumpadSubtract", pc::pcKeyAt("KpMinus")},
    {"Numpad4", pc::pcKeyAt("Left")},
    {"Numpad5", pc::pcKeyAt("Kp5")},
    {"Numpad6", pc::pcKeyAt("Right")},
    {"NumpadAdd", pc::pcKeyAt("KpPlus")},
    {"Numpad1", pc::pcKeyAt("End")},
    {"Numpad2", pc::pcKeyAt("Down")},
    {"Numpad3", pc::pcKeyAt("PgDn")},
    {"Numpad0", pc::pcKeyAt("Ins")},
    {"NumpadDecimal", pc::pcKeyAt("Del")},
    {"NumpadEnter", pc::pcKeyAt("KpEnter")},
    {"ControlRight", pc::pcKeyAt("RCtrl")},
    {"NumpadDivide", pc::pcKeyAt("KpSlash")},
    {"AltRight", pc::pcKeyAt("RAlt")},
    {"Home", pc::pcKeyAt("GreyHome")},
    {"ArrowUp", pc::pcKeyAt("GreyUp")},
    {"PageUp", pc::pcKeyAt("GreyPgUp")},
    {"ArrowLeft", pc::pcKeyAt("GreyLeft")},
    {"ArrowRight", pc::pcKeyAt("GreyRight")},
    {"End", pc::pcKeyAt("GreyEnd")},
    {"ArrowDown", pc::pcKeyAt("GreyDown")},
    {"PageDown", pc::pcKeyAt("GreyPgDn")},
    {"Insert", pc::pcKeyAt("GreyIns")},
    {"Delete", pc::pcKeyAt("GreyDel")},
    {"KeyA", pc::pcKeyAt("A")},
    {"KeyB", pc::pcKeyAt("B")},
    {"KeyC", pc::pcKeyAt("C")},
    {"KeyD", pc::pcKeyAt("D")},
    {"KeyE", pc::pcKeyAt("E")},
    {"KeyF", pc::pcKeyAt("F")},
    {"KeyG", pc::pcKeyAt("G")},
    {"KeyH", pc::pcKeyAt("H")},
    {"KeyI", pc::pcKeyAt("I")},
    {"KeyJ", pc::pcKeyAt("J")},
    {"KeyK", pc::pcKeyAt("K")},
    {"KeyL", pc::pcKeyAt("L")},
    {"KeyM", pc::pcKeyAt("M")},
    {"KeyN", pc::pcKeyAt("N")},
    {"KeyO", pc::pcKeyAt("O")},
    {"KeyP", pc::pcKeyAt("P")},
    {"KeyQ", pc::pcKeyAt("Q")},
    {"KeyR", pc::pcKeyAt("R")},
    {"KeyS", pc::pcKeyAt("S")},
    {"KeyT", pc::pcKeyAt("T")},
    {"KeyU", pc::pcKeyAt("U")},
    {"KeyV", pc::pcKeyAt("V")},
    {"KeyW", pc::pcKeyAt("W")},
    {"KeyX", pc::pcKeyAt("X")},
    {"KeyY", pc::pcKeyAt("Y")},
    {"KeyZ", pc::pcKeyAt("Z")},
    {"Digit1", pc::pcKeyAt("1")},
    {"Digit2", pc::pcKeyAt("2")},
    {"Digit3", pc::pcKeyAt("3")},
    {"Digit4", pc::pcKeyAt("4")},
    {"Digit5", pc::pcKeyAt("5")},
    {"Digit6", pc::pcKeyAt("6")},
    {"Digit7", pc::pcKeyAt("7")},
    {"Digit8", pc::pcKeyAt("8")},
    {"Digit9", pc::pcKeyAt("9")},
    {"Digit0", pc::pcKeyAt("0")},
    {"F1", pc::pcKeyAt("F1")},
    {"F2", pc::pcKeyAt("F2")},
    {"F3", pc::pcKeyAt("F3")},
    {"F4", pc::pcKeyAt("F4")},
    {"F5", pc::pcKeyAt("F5")},
    {"F6", pc::pcKeyAt("F6")},
    {"F7", pc::pcKeyAt("F7")},
    {"F8", pc::pcKeyAt("F8")},
    {"F9", pc::pcKeyAt("F9")},
    {"F10", pc::pcKeyAt("F10")},
    {"F11", pc::pcKeyAt("F11")},
    {"F12", pc::pcKeyAt("F12")},
};

}  // namespace

// Scans the rows from the top and takes the first whose code matches exactly, case included:
// "KeyA" is found, "keya" is not. A second row with the same code would never be reached.
// "Numpad8" gives the entry named "Up" and "ArrowUp" the one named "GreyUp", so the two stay
// distinct keys. The result points into the shared table, so the caller must not free it.
const pc::PcKey* pcKeyForCode(std::string_view code) {
  for (const PageKey& entry : kPageKeys) {
    if (entry.code == code) return &pc::kPcKeys[entry.pcKey];
  }
  // Codes without a row, such as "MetaLeft" or an empty string, end here, so callers must test the
  // result before reading from it.
  return nullptr;
}

}  // namespace host

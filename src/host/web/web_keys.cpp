#include "host/web/web_keys.h"

namespace host {
namespace {

// The place of a name in the PC table; a name it lacks does not compile.
consteval int key(std::string_view name) {
  const int index = pc::pcKeyIndex(name);
  return index >= 0 ? index : throw "no such PC key";
}

struct PageKey {
  std::string_view code;
  int pcKey;  // index into pc::kPcKeys
};

// KeyboardEvent.code names a key by its place on today's keyboards, which is
// where the PC keyboard had it: the keypad keeps its keypad codes whatever
// Num Lock says, the grey block its 0xE0 codes.
constexpr PageKey kPageKeys[] = {
    {"Escape", key("Esc")},
    {"Minus", key("Minus")},
    {"Equal", key("Equals")},
    {"Backspace", key("Backspace")},
    {"Tab", key("Tab")},
    {"BracketLeft", key("LBracket")},
    {"BracketRight", key("RBracket")},
    {"Enter", key("Enter")},
    {"ControlLeft", key("Ctrl")},
    {"Semicolon", key("Semicolon")},
    {"Quote", key("Quote")},
    {"Backquote", key("Backquote")},
    {"ShiftLeft", key("LShift")},
    {"Backslash", key("Backslash")},
    {"Comma", key("Comma")},
    {"Period", key("Period")},
    {"Slash", key("Slash")},
    {"ShiftRight", key("RShift")},
    {"NumpadMultiply", key("KpStar")},
    {"AltLeft", key("Alt")},
    {"Space", key("Space")},
    {"CapsLock", key("CapsLock")},
    {"NumLock", key("NumLock")},
    {"ScrollLock", key("ScrollLock")},
    {"Numpad7", key("Home")},
    {"Numpad8", key("Up")},
    {"Numpad9", key("PgUp")},
    {"NumpadSubtract", key("KpMinus")},
    {"Numpad4", key("Left")},
    {"Numpad5", key("Kp5")},
    {"Numpad6", key("Right")},
    {"NumpadAdd", key("KpPlus")},
    {"Numpad1", key("End")},
    {"Numpad2", key("Down")},
    {"Numpad3", key("PgDn")},
    {"Numpad0", key("Ins")},
    {"NumpadDecimal", key("Del")},
    {"NumpadEnter", key("KpEnter")},
    {"ControlRight", key("RCtrl")},
    {"NumpadDivide", key("KpSlash")},
    {"AltRight", key("RAlt")},
    {"Home", key("GreyHome")},
    {"ArrowUp", key("GreyUp")},
    {"PageUp", key("GreyPgUp")},
    {"ArrowLeft", key("GreyLeft")},
    {"ArrowRight", key("GreyRight")},
    {"End", key("GreyEnd")},
    {"ArrowDown", key("GreyDown")},
    {"PageDown", key("GreyPgDn")},
    {"Insert", key("GreyIns")},
    {"Delete", key("GreyDel")},
    {"KeyA", key("A")},
    {"KeyB", key("B")},
    {"KeyC", key("C")},
    {"KeyD", key("D")},
    {"KeyE", key("E")},
    {"KeyF", key("F")},
    {"KeyG", key("G")},
    {"KeyH", key("H")},
    {"KeyI", key("I")},
    {"KeyJ", key("J")},
    {"KeyK", key("K")},
    {"KeyL", key("L")},
    {"KeyM", key("M")},
    {"KeyN", key("N")},
    {"KeyO", key("O")},
    {"KeyP", key("P")},
    {"KeyQ", key("Q")},
    {"KeyR", key("R")},
    {"KeyS", key("S")},
    {"KeyT", key("T")},
    {"KeyU", key("U")},
    {"KeyV", key("V")},
    {"KeyW", key("W")},
    {"KeyX", key("X")},
    {"KeyY", key("Y")},
    {"KeyZ", key("Z")},
    {"Digit1", key("1")},
    {"Digit2", key("2")},
    {"Digit3", key("3")},
    {"Digit4", key("4")},
    {"Digit5", key("5")},
    {"Digit6", key("6")},
    {"Digit7", key("7")},
    {"Digit8", key("8")},
    {"Digit9", key("9")},
    {"Digit0", key("0")},
    {"F1", key("F1")},
    {"F2", key("F2")},
    {"F3", key("F3")},
    {"F4", key("F4")},
    {"F5", key("F5")},
    {"F6", key("F6")},
    {"F7", key("F7")},
    {"F8", key("F8")},
    {"F9", key("F9")},
    {"F10", key("F10")},
    {"F11", key("F11")},
    {"F12", key("F12")},
};

}  // namespace

const pc::PcKey* pcKeyForCode(std::string_view code) {
  for (const PageKey& entry : kPageKeys) {
    if (entry.code == code) return &pc::kPcKeys[entry.pcKey];
  }
  return nullptr;
}

}  // namespace host

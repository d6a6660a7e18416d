/*
 * Maps SDL scancodes to entries of the PC key table through a fixed list of pairs. Each pair names
 * its PC key by a string that the compiler turns into an index, so at run time only integers are
 * compared. The window host's event loop takes the code and the extended flag from the entry found
 * and queues the bytes from them. To support another key, add a row here whose name pc::kPcKeys
 * already has.
 */
#include "host/window_keys.h"

#include <string_view>

namespace host {
namespace {

// The place of a name in the PC table; a name it lacks does not compile.
consteval int key(std::string_view name) {
  const int index = pc::pcKeyIndex(name);
  // A throw cannot be part of a constant expression, so a misspelt name stops the build; consteval
  // means the throw can never happen at run time.
  return index >= 0 ? index : throw "no such PC key";
}

// Holds an index and not a copy of the key, so that scan codes and prefixes are written down in
// one place, pc::kPcKeys.
struct WindowKey {
  SDL_Scancode scancode;
  int pcKey;  // index into pc::kPcKeys
};

// SDL names keys by their place on today's keyboards, which is where the PC
// keyboard had them: the keypad keeps its keypad codes, the grey block its
// 0xE0 codes.
constexpr WindowKey kWindowKeys[] = {
    {SDL_SCANCODE_ESCAPE, key("Esc")},
    {SDL_SCANCODE_MINUS, key("Minus")},
    {SDL_SCANCODE_EQUALS, key("Equals")},
    {SDL_SCANCODE_BACKSPACE, key("Backspace")},
    {SDL_SCANCODE_TAB, key("Tab")},
    {SDL_SCANCODE_LEFTBRACKET, key("LBracket")},
    {SDL_SCANCODE_RIGHTBRACKET, key("RBracket")},
    {SDL_SCANCODE_RETURN, key("Enter")},
    {SDL_SCANCODE_LCTRL, key("Ctrl")},
    {SDL_SCANCODE_SEMICOLON, key("Semicolon")},
    {SDL_SCANCODE_APOSTROPHE, key("Quote")},
    {SDL_SCANCODE_GRAVE, key("Backquote")},
    {SDL_SCANCODE_LSHIFT, key("LShift")},
    {SDL_SCANCODE_BACKSLASH, key("Backslash")},
    {SDL_SCANCODE_COMMA, key("Comma")},
    {SDL_SCANCODE_PERIOD, key("Period")},
    {SDL_SCANCODE_SLASH, key("Slash")},
    {SDL_SCANCODE_RSHIFT, key("RShift")},
    {SDL_SCANCODE_KP_MULTIPLY, key("KpStar")},
    {SDL_SCANCODE_LALT, key("Alt")},
    {SDL_SCANCODE_SPACE, key("Space")},
    {SDL_SCANCODE_CAPSLOCK, key("CapsLock")},
    {SDL_SCANCODE_NUMLOCKCLEAR, key("NumLock")},
    {SDL_SCANCODE_SCROLLLOCK, key("ScrollLock")},
    {SDL_SCANCODE_KP_7, key("Home")},
    {SDL_SCANCODE_KP_8, key("Up")},
    {SDL_SCANCODE_KP_9, key("PgUp")},
    {SDL_SCANCODE_KP_MINUS, key("KpMinus")},
    {SDL_SCANCODE_KP_4, key("Left")},
    {SDL_SCANCODE_KP_5, key("Kp5")},
    {SDL_SCANCODE_KP_6, key("Right")},
    {SDL_SCANCODE_KP_PLUS, key("KpPlus")},
    {SDL_SCANCODE_KP_1, key("End")},
    {SDL_SCANCODE_KP_2, key("Down")},
    {SDL_SCANCODE_KP_3, key("PgDn")},
    {SDL_SCANCODE_KP_0, key("Ins")},
    {SDL_SCANCODE_KP_PERIOD, key("Del")},
    {SDL_SCANCODE_KP_ENTER, key("KpEnter")},
    {SDL_SCANCODE_RCTRL, key("RCtrl")},
    {SDL_SCANCODE_KP_DIVIDE, key("KpSlash")},
    {SDL_SCANCODE_RALT, key("RAlt")},
    {SDL_SCANCODE_HOME, key("GreyHome")},
    {SDL_SCANCODE_UP, key("GreyUp")},
    {SDL_SCANCODE_PAGEUP, key("GreyPgUp")},
    {SDL_SCANCODE_LEFT, key("GreyLeft")},
    {SDL_SCANCODE_RIGHT, key("GreyRight")},
    {SDL_SCANCODE_END, key("GreyEnd")},
    {SDL_SCANCODE_DOWN, key("GreyDown")},
    {SDL_SCANCODE_PAGEDOWN, key("GreyPgDn")},
    {SDL_SCANCODE_INSERT, key("GreyIns")},
    {SDL_SCANCODE_DELETE, key("GreyDel")},
    {SDL_SCANCODE_A, key("A")},
    {SDL_SCANCODE_B, key("B")},
    {SDL_SCANCODE_C, key("C")},
    {SDL_SCANCODE_D, key("D")},
    {SDL_SCANCODE_E, key("E")},
    {SDL_SCANCODE_F, key("F")},
    {SDL_SCANCODE_G, key("G")},
    {SDL_SCANCODE_H, key("H")},
    {SDL_SCANCODE_I, key("I")},
    {SDL_SCANCODE_J, key("J")},
    {SDL_SCANCODE_K, key("K")},
    {SDL_SCANCODE_L, key("L")},
    {SDL_SCANCODE_M, key("M")},
    {SDL_SCANCODE_N, key("N")},
    {SDL_SCANCODE_O, key("O")},
    {SDL_SCANCODE_P, key("P")},
    {SDL_SCANCODE_Q, key("Q")},
    {SDL_SCANCODE_R, key("R")},
    {SDL_SCANCODE_S, key("S")},
    {SDL_SCANCODE_T, key("T")},
    {SDL_SCANCODE_U, key("U")},
    {SDL_SCANCODE_V, key("V")},
    {SDL_SCANCODE_W, key("W")},
    {SDL_SCANCODE_X, key("X")},
    {SDL_SCANCODE_Y, key("Y")},
    {SDL_SCANCODE_Z, key("Z")},
    {SDL_SCANCODE_1, key("1")},
    {SDL_SCANCODE_2, key("2")},
    {SDL_SCANCODE_3, key("3")},
    {SDL_SCANCODE_4, key("4")},
    {SDL_SCANCODE_5, key("5")},
    {SDL_SCANCODE_6, key("6")},
    {SDL_SCANCODE_7, key("7")},
    {SDL_SCANCODE_8, key("8")},
    {SDL_SCANCODE_9, key("9")},
    {SDL_SCANCODE_0, key("0")},
    {SDL_SCANCODE_F1, key("F1")},
    {SDL_SCANCODE_F2, key("F2")},
    {SDL_SCANCODE_F3, key("F3")},
    {SDL_SCANCODE_F4, key("F4")},
    {SDL_SCANCODE_F5, key("F5")},
    {SDL_SCANCODE_F6, key("F6")},
    {SDL_SCANCODE_F7, key("F7")},
    {SDL_SCANCODE_F8, key("F8")},
    {SDL_SCANCODE_F9, key("F9")},
    {SDL_SCANCODE_F10, key("F10")},
    {SDL_SCANCODE_F11, key("F11")},
    {SDL_SCANCODE_F12, key("F12")},
};

}  // namespace

// Returns a pointer into pc::kPcKeys, which the caller does not own, or null for a scancode
// without a row, such as Pause, Print Screen or the GUI keys; pumpEvents drops those events.
const pc::PcKey* pcKeyForScancode(SDL_Scancode scancode) {
  for (const WindowKey& entry : kWindowKeys) {
    // SDL_SCANCODE_UP stops at the "GreyUp" row and SDL_SCANCODE_KP_8 at "Up", so the two stay
    // distinct entries even though the arrows share a scan code. Each scancode has a single row,
    // so the order of the rows does not affect the result.
    if (entry.scancode == scancode) return &pc::kPcKeys[entry.pcKey];
  }
  return nullptr;
}

}  // namespace host

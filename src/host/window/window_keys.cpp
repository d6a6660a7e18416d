/*
 * Turns a key that SDL reports into the matching entry of pc::kPcKeys. A constant table pairs SDL
 * scancodes with indexes into pc::kPcKeys; the one public function searches that table and hands
 * back the entry the index points at. Scancodes follow a key's position and not its letter, so the
 * user's layout plays no part: on a French keyboard the key marked A arrives as SDL_SCANCODE_Q and
 * gives the PC key Q. Nothing here changes at run time, so a lookup depends on its argument alone.
 */
#include "host/window/window_keys.h"

namespace host {
namespace {

// One row of the table. It says only which PC key is meant, nothing of what that key sends;
// support for another key is a new row here that names a key pc::kPcKeys has.
struct WindowKey {
  SDL_Scancode scancode;
  // Worked out from the key's name by pc::pcKeyAt during compilation, since the table is
  // constexpr, so no row carries an index written by hand.
  int pcKey;  // index into pc::kPcKeys
};

// SDL names keys by their place on today's keyboards, which is where the PC
// keyboard had them: the keypad keeps its keypad codes, the grey block its
// 0xE0 codes.
constexpr WindowKey kWindowKeys[] = {
    {SDL_SCANCODE_ESCAPE, pc::pcKeyAt("Esc")},
    {SDL_SCANCODE_MINUS, pc::pcKeyAt("Minus")},
    {SDL_SCANCODE_EQUALS, pc::pcKeyAt("Equals")},
    {SDL_SCANCODE_BACKSPACE, pc::pcKeyAt("Backspace")},
    {SDL_SCANCODE_TAB, pc::pcKeyAt("Tab")},
    {SDL_SCANCODE_LEFTBRACKET, pc::pcKeyAt("LBracket")},
    {SDL_SCANCODE_RIGHTBRACKET, pc::pcKeyAt("RBracket")},
    {SDL_SCANCODE_RETURN, pc::pcKeyAt("Enter")},
    {SDL_SCANCODE_LCTRL, pc::pcKeyAt("Ctrl")},
    {SDL_SCANCODE_SEMICOLON, pc::pcKeyAt("Semicolon")},
    {SDL_SCANCODE_APOSTROPHE, pc::pcKeyAt("Quote")},
    {SDL_SCANCODE_GRAVE, pc::pcKeyAt("Backquote")},
    {SDL_SCANCODE_LSHIFT, pc::pcKeyAt("LShift")},
    {SDL_SCANCODE_BACKSLASH, pc::pcKeyAt("Backslash")},
    {SDL_SCANCODE_COMMA, pc::pcKeyAt("Comma")},
    {SDL_SCANCODE_PERIOD, pc::pcKeyAt("Period")},
    {SDL_SCANCODE_SLASH, pc::pcKeyAt("Slash")},
    {SDL_SCANCODE_RSHIFT, pc::pcKeyAt("RShift")},
    {SDL_SCANCODE_KP_MULTIPLY, pc::pcKeyAt("KpStar")},
    {SDL_SCANCODE_LALT, pc::pcKeyAt("Alt")},
    {SDL_SCANCODE_SPACE, pc::pcKeyAt("Space")},
    {SDL_SCANCODE_CAPSLOCK, pc::pcKeyAt("CapsLock")},
    {SDL_SCANCODE_NUMLOCKCLEAR, pc::pcKeyAt("NumLock")},
    {SDL_SCANCODE_SCROLLLOCK, pc::pcKeyAt("ScrollLock")},
    {SDL_SCANCODE_KP_7, pc::pcKeyAt("Home")},
    {SDL_SCANCODE_KP_8, pc::pcKeyAt("Up")},
    {SDL_SCANCODE_KP_9, pc::pcKeyAt("PgUp")},
    {SDL_SCANCODE_KP_MINUS, pc::pcKeyAt("KpMinus")},
    {SDL_SCANCODE_KP_4, pc::pcKeyAt("Left")},
    {SDL_SCANCODE_KP_5, pc::pcKeyAt("Kp5")},
    {SDL_SCANCODE_KP_6, pc::pcKeyAt("Right")},
    {SDL_SCANCODE_KP_PLUS, pc::pcKeyAt("KpPlus")},
    {SDL_SCANCODE_KP_1, pc::pcKeyAt("End")},
    {SDL_SCANCODE_KP_2, pc::pcKeyAt("Down")},
    {SDL_SCANCODE_KP_3, pc::pcKeyAt("PgDn")},
    {SDL_SCANCODE_KP_0, pc::pcKeyAt("Ins")},
    {SDL_SCANCODE_KP_PERIOD, pc::pcKeyAt("Del")},
    {SDL_SCANCODE_KP_ENTER, pc::pcKeyAt("KpEnter")},
    {SDL_SCANCODE_RCTRL, pc::pcKeyAt("RCtrl")},
    {SDL_SCANCODE_KP_DIVIDE, pc::pcKeyAt("KpSlash")},
    {SDL_SCANCODE_RALT, pc::pcKeyAt("RAlt")},
    {SDL_SCANCODE_HOME, pc::pcKeyAt("GreyHome")},
    {SDL_SCANCODE_UP, pc::pcKeyAt("GreyUp")},
    {SDL_SCANCODE_PAGEUP, pc::pcKeyAt("GreyPgUp")},
    {SDL_SCANCODE_LEFT, pc::pcKeyAt("GreyLeft")},
    {SDL_SCANCODE_RIGHT, pc::pcKeyAt("GreyRight")},
    {SDL_SCANCODE_END, pc::pcKeyAt("GreyEnd")},
    {SDL_SCANCODE_DOWN, pc::pcKeyAt("GreyDown")},
    {SDL_SCANCODE_PAGEDOWN, pc::pcKeyAt("GreyPgDn")},
    {SDL_SCANCODE_INSERT, pc::pcKeyAt("GreyIns")},
    {SDL_SCANCODE_DELETE, pc::pcKeyAt("GreyDel")},
    {SDL_SCANCODE_A, pc::pcKeyAt("A")},
    {SDL_SCANCODE_B, pc::pcKeyAt("B")},
    {SDL_SCANCODE_C, pc::pcKeyAt("C")},
    {SDL_SCANCODE_D, pc::pcKeyAt("D")},
    {SDL_SCANCODE_E, pc::pcKeyAt("E")},
    {SDL_SCANCODE_F, pc::pcKeyAt("F")},
    {SDL_SCANCODE_G, pc::pcKeyAt("G")},
    {SDL_SCANCODE_H, pc::pcKeyAt("H")},
    {SDL_SCANCODE_I, pc::pcKeyAt("I")},
    {SDL_SCANCODE_J, pc::pcKeyAt("J")},
    {SDL_SCANCODE_K, pc::pcKeyAt("K")},
    {SDL_SCANCODE_L, pc::pcKeyAt("L")},
    {SDL_SCANCODE_M, pc::pcKeyAt("M")},
    {SDL_SCANCODE_N, pc::pcKeyAt("N")},
    {SDL_SCANCODE_O, pc::pcKeyAt("O")},
    {SDL_SCANCODE_P, pc::pcKeyAt("P")},
    {SDL_SCANCODE_Q, pc::pcKeyAt("Q")},
    {SDL_SCANCODE_R, pc::pcKeyAt("R")},
    {SDL_SCANCODE_S, pc::pcKeyAt("S")},
    {SDL_SCANCODE_T, pc::pcKeyAt("T")},
    {SDL_SCANCODE_U, pc::pcKeyAt("U")},
    {SDL_SCANCODE_V, pc::pcKeyAt("V")},
    {SDL_SCANCODE_W, pc::pcKeyAt("W")},
    {SDL_SCANCODE_X, pc::pcKeyAt("X")},
    {SDL_SCANCODE_Y, pc::pcKeyAt("Y")},
    {SDL_SCANCODE_Z, pc::pcKeyAt("Z")},
    {SDL_SCANCODE_1, pc::pcKeyAt("1")},
    {SDL_SCANCODE_2, pc::pcKeyAt("2")},
    {SDL_SCANCODE_3, pc::pcKeyAt("3")},
    {SDL_SCANCODE_4, pc::pcKeyAt("4")},
    {SDL_SCANCODE_5, pc::pcKeyAt("5")},
    {SDL_SCANCODE_6, pc::pcKeyAt("6")},
    {SDL_SCANCODE_7, pc::pcKeyAt("7")},
    {SDL_SCANCODE_8, pc::pcKeyAt("8")},
    {SDL_SCANCODE_9, pc::pcKeyAt("9")},
    {SDL_SCANCODE_0, pc::pcKeyAt("0")},
    {SDL_SCANCODE_F1, pc::pcKeyAt("F1")},
    {SDL_SCANCODE_F2, pc::pcKeyAt("F2")},
    {SDL_SCANCODE_F3, pc::pcKeyAt("F3")},
    {SDL_SCANCODE_F4, pc::pcKeyAt("F4")},
    {SDL_SCANCODE_F5, pc::pcKeyAt("F5")},
    {SDL_SCANCODE_F6, pc::pcKeyAt("F6")},
    {SDL_SCANCODE_F7, pc::pcKeyAt("F7")},
    {SDL_SCANCODE_F8, pc::pcKeyAt("F8")},
    {SDL_SCANCODE_F9, pc::pcKeyAt("F9")},
    {SDL_SCANCODE_F10, pc::pcKeyAt("F10")},
    {SDL_SCANCODE_F11, pc::pcKeyAt("F11")},
    {SDL_SCANCODE_F12, pc::pcKeyAt("F12")},
};

}  // namespace

// The result points into pc::kPcKeys itself, so the caller must not free it. Keys with the same
// legend stay apart: SDL_SCANCODE_KP_7 gives the entry Home, SDL_SCANCODE_HOME gives GreyHome.
const pc::PcKey* pcKeyForScancode(SDL_Scancode scancode) {
  // The first match wins, so a scancode must have one row only; otherwise the order of the rows
  // does not matter.
  for (const WindowKey& entry : kWindowKeys) {
    if (entry.scancode == scancode) return &pc::kPcKeys[entry.pcKey];
  }
  // Scancodes with no row end here, such as Print Screen, Pause and the Windows keys, so callers
  // have to test for nullptr before they use the result.
  return nullptr;
}

}  // namespace host

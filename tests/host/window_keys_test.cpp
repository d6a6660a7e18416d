// Window keys as the PC keyboard sends them.
#ifdef TROVAK_WINDOW
#include "host/window/window_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowKeys, ScancodesBecomeSetOneCodes) {
  // A code of 0 marks a scancode for which no PC key is expected. The grey flag is what the key's
  // extended field must hold.
  struct Case {
    SDL_Scancode scancode;
    uint8_t code;
    bool grey;
  };
  // The code alone does not identify a key: keypad 8 and Up are both 0x48, and Return and keypad
  // Enter are both 0x1C, so only the flag separates them. Codes don't simply count up either: F10
  // is 0x44 but F11 is 0x57.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01, false},   {SDL_SCANCODE_1, 0x02, false},
      {SDL_SCANCODE_0, 0x0B, false},        {SDL_SCANCODE_Q, 0x10, false},
      {SDL_SCANCODE_A, 0x1E, false},        {SDL_SCANCODE_Z, 0x2C, false},
      {SDL_SCANCODE_M, 0x32, false},        {SDL_SCANCODE_TAB, 0x0F, false},
      {SDL_SCANCODE_RETURN, 0x1C, false},   {SDL_SCANCODE_SPACE, 0x39, false},
      {SDL_SCANCODE_LSHIFT, 0x2A, false},   {SDL_SCANCODE_RSHIFT, 0x36, false},
      {SDL_SCANCODE_LCTRL, 0x1D, false},    {SDL_SCANCODE_LALT, 0x38, false},
      {SDL_SCANCODE_F1, 0x3B, false},       {SDL_SCANCODE_F10, 0x44, false},
      {SDL_SCANCODE_F11, 0x57, false},      {SDL_SCANCODE_KP_8, 0x48, false},
      {SDL_SCANCODE_KP_2, 0x50, false},     {SDL_SCANCODE_KP_4, 0x4B, false},
      {SDL_SCANCODE_KP_6, 0x4D, false},     {SDL_SCANCODE_KP_PLUS, 0x4E, false},
      {SDL_SCANCODE_KP_MINUS, 0x4A, false}, {SDL_SCANCODE_UP, 0x48, true},
      {SDL_SCANCODE_DOWN, 0x50, true},      {SDL_SCANCODE_LEFT, 0x4B, true},
      {SDL_SCANCODE_RIGHT, 0x4D, true},     {SDL_SCANCODE_RCTRL, 0x1D, true},
      {SDL_SCANCODE_RALT, 0x38, true},      {SDL_SCANCODE_KP_ENTER, 0x1C, true},
      {SDL_SCANCODE_HOME, 0x47, true},      {SDL_SCANCODE_DELETE, 0x53, true},
      {SDL_SCANCODE_KP_DIVIDE, 0x35, true}, {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
      {SDL_SCANCODE_GRAVE, 0x29, false},    {SDL_SCANCODE_BACKSPACE, 0x0E, false},
      {SDL_SCANCODE_APPLICATION, 0, false},
  };
  for (const Case& c : cases) {
    const pc::PcKey* key = host::pcKeyForScancode(c.scancode);
    // Compares whether a key was found with whether one was expected. For SDL_SCANCODE_APPLICATION
    // both sides are false, so the check passes and the loop moves on. A key missing by mistake
    // ends the test here, before the pointer is used.
    ASSERT_EQ(key != nullptr, c.code != 0) << SDL_GetScancodeName(c.scancode);
    if (key == nullptr) continue;
    EXPECT_EQ(key->code, c.code) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(key->extended, c.grey) << SDL_GetScancodeName(c.scancode);
  }
}

}  // namespace
#endif

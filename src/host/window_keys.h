// SDL key codes as the PC keyboard sends them: set-1 scan codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace host {

struct PcKey {
  uint8_t code = 0;   // 0: no PC key
  bool grey = false;  // sent with an 0xE0 prefix
};

PcKey pcKeyForScancode(SDL_Scancode scancode);

}  // namespace host

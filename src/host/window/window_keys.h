// SDL's keys as the PC keyboard sends them: the key of the set-1 table that
// each SDL scancode stands for.
#pragma once

#include <SDL.h>

#include "pc/scan_codes.h"

namespace host {

// The PC key for an SDL scancode, or nullptr for a key the PC keyboard lacks.
const pc::PcKey* pcKeyForScancode(SDL_Scancode scancode);

}  // namespace host

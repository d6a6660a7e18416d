// The page's keys as the PC keyboard sends them: the key of the set-1 table
// that each KeyboardEvent.code stands for.
#pragma once

#include <string_view>

#include "pc/scan_codes.h"

namespace host {

// The PC key for a KeyboardEvent.code ("KeyA", "ArrowUp", "Numpad8", ...), or
// nullptr for a key the PC keyboard lacks.
const pc::PcKey* pcKeyForCode(std::string_view code);

}  // namespace host

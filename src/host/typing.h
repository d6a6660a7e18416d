// Characters typed on the emulated keyboard as scan-code bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// Make and break of the key that types c, with Shift held around it when c
// needs it. Empty when no key types c.
std::vector<uint8_t> scanCodesForCharacter(char c);

}  // namespace host

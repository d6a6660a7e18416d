// The C library's text-mode reading on DOS.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// CR LF becomes LF; a Ctrl+Z ends the text.
std::vector<uint8_t> dosTextTranslate(const std::vector<uint8_t>& bytes);

}  // namespace pc

// The VGA's character generator: the code page 437 glyphs of text mode, one
// byte a glyph row with the leftmost pixel in bit 7. Mode 3 draws with the
// 8 x 16 font; int 10h 1112h loads the 8 x 8 one (50 rows). The arrays are
// made at build time from console fonts of a Debian package.
#pragma once

#include <cstdint>

namespace pc {

extern const uint8_t kVgaFont8x16[256][16];
extern const uint8_t kVgaFont8x8[256][8];

}  // namespace pc

// Palette images of 0xRRGGBB pictures, for a GIF's frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The picture's own colours as a palette (unused entries black) and one
// index a pixel, when it has at most 256 colours; false otherwise.
bool exactPalette(const uint32_t* pixels, size_t count, uint8_t* indices, uint32_t palette[256]);

// The 256 colours that best stand for the picture's (libimagequant) and
// the pixels mapped to them; false when the quantiser fails.
bool quantisedPalette(const uint32_t* pixels, int width, int height, uint8_t* indices,
                      uint32_t palette[256]);

}  // namespace host

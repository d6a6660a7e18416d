/*
 * Turns 0xRRGGBB pixels into one-byte indices and a 256-entry palette in two ways: a hash table
 * that keeps the colours exactly and stops at the 257th, and libimagequant, which approximates.
 * Both fill buffers the caller owns and keep nothing between calls.
 */
#include "host/record/record_palette.h"

#include <libimagequant.h>

#include <vector>

namespace host {

// Palette entries are numbered in order of first appearance. A false return leaves indices and
// palette partly written.
bool exactPalette(const uint32_t* pixels, size_t count, uint8_t* indices, uint32_t palette[256]) {
  // Open addressing over 1024 slots: at most 256 are ever taken. A slot
  // holds the colour with bit 24 set, so that black is told from empty.
  constexpr uint32_t kSlots = 1024;
  constexpr uint32_t kTaken = 0x1000000u;
  uint32_t colours[kSlots] = {};
  uint8_t slotIndex[kSlots] = {};
  int used = 0;
  // No masked colour can equal this, so the first pixel goes through the table; after that a run
  // of one colour skips the lookup.
  uint32_t last = 0xFFFFFFFFu;
  uint8_t lastIndex = 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t colour = pixels[i] & 0xFFFFFFu;
    if (colour != last) {
      // The top 10 bits of the 32-bit product give a slot from 0 to 1023.
      uint32_t slot = (colour * 2654435761u) >> 22;
      while (colours[slot] != 0 && colours[slot] != (colour | kTaken)) slot = (slot + 1) % kSlots;
      if (colours[slot] == 0) {
        if (used == 256) return false;
        colours[slot] = colour | kTaken;
        slotIndex[slot] = static_cast<uint8_t>(used);
        palette[used++] = colour;
      }
      last = colour;
      lastIndex = slotIndex[slot];
    }
    indices[i] = lastIndex;
  }
  for (int i = used; i < 256; ++i) palette[i] = 0;
  return true;
}

bool quantisedPalette(const uint32_t* pixels, int width, int height, uint8_t* indices,
                      uint32_t palette[256]) {
  size_t count = static_cast<size_t>(width) * height;
  std::vector<uint8_t> rgba(count * 4);
  for (size_t i = 0; i < count; ++i) {
    rgba[i * 4] = static_cast<uint8_t>(pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
    rgba[i * 4 + 3] = 255;
  }
  liq_attr* attributes = liq_attr_create();
  if (attributes == nullptr) return false;
  // The image refers to rgba rather than copying it, so the vector must outlive it.
  liq_image* image = liq_image_create_rgba(attributes, rgba.data(), width, height, 0);
  liq_result* result = nullptr;
  bool ok = image != nullptr && liq_image_quantize(image, attributes, &result) == LIQ_OK;
  if (ok) {
    ok = liq_write_remapped_image(result, image, indices, count) == LIQ_OK;
    // Read after the remapping, which may still adjust the palette.
    const liq_palette* colours = liq_get_palette(result);
    for (unsigned i = 0; i < 256; ++i) {
      palette[i] = 0;
      if (ok && i < colours->count) {
        const liq_color& c = colours->entries[i];
        palette[i] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
      }
    }
    liq_result_destroy(result);
  }
  if (image != nullptr) liq_image_destroy(image);
  liq_attr_destroy(attributes);
  return ok;
}

}  // namespace host

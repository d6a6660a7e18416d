// Packing of 8-bit red, green and blue into the pixel fields of a mode.
#include "display/svga_kit.h"
#include "display/svga_kit_state.h"
#include "pc/pc.h"

// Turns 8-bit channels into a pixel value: a mode's field layout is chosen first, then each
// channel is cut to its field and the three are ORed together.
SvgaColourFields svgaDefaultColourFields(uint8_t bitsPerPixel) {
  if (bitsPerPixel == 15) return {{5, 10}, {5, 5}, {5, 0}};
  if (bitsPerPixel == 16) return {{5, 11}, {6, 5}, {5, 0}};
  return {{8, 16}, {8, 8}, {8, 0}};
}

SvgaColourFields svgaColourFieldsFor(const pc::VbeModeInfoBlock& info) {
  // One empty mask alone does not trigger the fallback; that channel then packs to 0.
  if (info.redMaskSize == 0 && info.greenMaskSize == 0 && info.blueMaskSize == 0) {
    return svgaDefaultColourFields(info.bitsPerPixel);
  }
  return {{info.redMaskSize, info.redFieldPosition},
          {info.greenMaskSize, info.greenFieldPosition},
          {info.blueMaskSize, info.blueFieldPosition}};
}

namespace {

// One channel: its top bits, as many as the field holds, moved into place.
uint32_t packChannel(SvgaColourField field, uint8_t value) {
  // Shifting a 32-bit value by 32 or more is undefined.
  if (field.size == 0 || field.position >= 32) return 0;
  // In 5-6-5, red 200 becomes 200 >> 3 = 25, then 25 << 11 = 0xC800.
  const uint32_t bits = field.size >= 8 ? value : static_cast<uint32_t>(value >> (8 - field.size));
  const uint32_t mask = field.size >= 32 ? 0xFFFFFFFFu : (1u << field.size) - 1u;
  return (bits & mask) << field.position;
}

}  // namespace

uint32_t svgaPackWithFields(const SvgaColourFields& fields, uint8_t red, uint8_t green,
                            uint8_t blue) {
  return packChannel(fields.red, red) | packChannel(fields.green, green) |
         packChannel(fields.blue, blue);
}

uint32_t svgaPackColour(uint8_t red, uint8_t green, uint8_t blue) {
  // With no mode active, the stored fields are zero or left from the previous mode.
  const SvgaColourFields fields = SvgaKit.modeActive ? SvgaKit.fields : svgaDefaultColourFields(32);
  return svgaPackWithFields(fields, red, green, blue);
}

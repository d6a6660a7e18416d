// The palette of the shading mode in force: ramps, the texture's palette and
// the upload to the DAC.
#include <cstring>

#include "display/palette.h"
#include "display/svga_kit.h"
#include "display/video.h"
#include "formats/materials.h"
#include "pc/pc.h"

uint8_t CurrentPalette[768] = {};
uint8_t LiteTable[33 * 256] = {};

namespace {

constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
static_assert(sizeof(TextureImage::palette) == sizeof CurrentPalette);

// 64 levels, each on four entries in a row.
void makeRamp(bool green, bool blue) {
  for (int level = 0; level < 64; ++level) {
    for (int k = 0; k < 4; ++k) {
      uint8_t* entry = CurrentPalette + 3 * (4 * level + k);
      entry[0] = static_cast<uint8_t>(level);
      entry[1] = green ? static_cast<uint8_t>(level) : 0;
      entry[2] = blue ? static_cast<uint8_t>(level) : 0;
    }
  }
}

}  // namespace

void makeGreyPalette() {
  makeRamp(true, true);
  uploadPalette();
}

void makeRedPalette() {
  makeRamp(false, false);
  uploadPalette();
}

void makeTexturePalette() {
  // Only a loaded first material has a palette to offer.
  if (MaterialTable == nullptr || MaterialTable->entries.empty()) return;
  const MatStruct* material = MaterialTable->entries[0].get();
  if (material == nullptr || material->image == nullptr) return;
  std::memcpy(CurrentPalette, material->image->palette, sizeof CurrentPalette);
  uploadPalette();
}

void uploadPalette() {
  if (Display.VideoMode == kModeVga) {
    writeDacPalette(CurrentPalette);
  } else {
    svgaLoadPalette(0, 256, CurrentPalette);
  }
}

void writeDacPalette(const uint8_t* entries) {
  pc::outp(kDacWriteIndex, 0);
  for (int i = 0; i < 768; ++i) pc::outp(kDacData, entries[i]);
}

void resetPaletteState() {
  std::memset(CurrentPalette, 0, sizeof CurrentPalette);
  std::memset(LiteTable, 0, sizeof LiteTable);
}

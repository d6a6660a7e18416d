// The start-up palette and, for texture mapping, the LiteTable file named
// after the first material's image.
#include <cstring>
#include <string>

#include "display/palette.h"
#include "formats/materials.h"
#include "pc/pc.h"

namespace {

constexpr int16_t kShadingGouraud = 5;
constexpr int16_t kShadingPhongPalette = 7;
constexpr int16_t kShadingTexture = 9;

// The image file name up to its first '.', then ".dat": CHECKER.TGA gives CHECKER.dat.
std::string liteTableFileName(const std::string& imageFileName) {
  const char* name = imageFileName.c_str();
  return std::string(name, std::strcspn(name, ".")) + ".dat";
}

void loadLiteTable(const std::string& fileName) {
  auto file = pc::dosOpen(fileName.c_str(), true);
  if (!file) {
    pc::print("Error opening file %s\n", fileName.c_str());
    pc::terminate(1);
  }
  // A short file fills the leading rows; the rest stay 0.
  std::memset(LiteTable, 0, sizeof LiteTable);
  file->read(LiteTable, sizeof LiteTable);
}

}  // namespace

void initShadingPalette(int16_t& startMode) {
  if (startMode == kShadingTexture) {
    if (MaterialTable == nullptr || MaterialTable->entries.empty() ||
        MaterialTable->entries[0] == nullptr) {
      pc::print("No texture was loaded. Using GOURAUD\n");
      startMode = kShadingGouraud;
      makeRedPalette();
      return;
    }
    const std::string fileName = liteTableFileName(MaterialTable->entries[0]->fileName);
    loadLiteTable(fileName);
    pc::print("Loaded %s as THE LiteTable file\n", fileName.c_str());
    makeTexturePalette();
  } else if (startMode == kShadingPhongPalette) {
    loadPhongPalette();
  } else {
    makeRedPalette();
  }
}

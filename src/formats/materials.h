// The materials loaded from textures.dat: name, image file name and image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/tga.h"

namespace pc {
class DosFile;
}

struct MatStruct {
  TextureImage* image;
  std::string name;
  std::string fileName;
};

struct MaterialTableRecord {
  std::vector<std::unique_ptr<MatStruct>> entries;
  std::vector<std::unique_ptr<TextureImage>> images;
};

inline int16_t materialCount(const MaterialTableRecord& table) {
  return static_cast<int16_t>(table.entries.size());
}

// Exists only when the start-up shading mode is 9; nullptr otherwise.
extern MaterialTableRecord* MaterialTable;

void createMaterialTable();
void releaseMaterialTable();
int16_t findMaterial(const MaterialTableRecord& table, const char* name);
// Scans the material list from its start; rewinds it before returning.
int16_t loadMaterial(pc::DosFile& materialList, MaterialTableRecord& table, const char* name);

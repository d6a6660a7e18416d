/*
 * Keeps a table of named materials with their images. findMaterial looks only at what is already
 * loaded; loadMaterial searches the list file for the quoted name and, through addMaterial, reads
 * the image and appends an entry. Both give an index into the table, or -1.
 */
#include "formats/materials.h"

#include <cstdint>
#include <new>
#include <string>

#include "formats/text_scan.h"
#include "pc/pc.h"

MaterialTableRecord* MaterialTable = nullptr;

void createMaterialTable() {
  if (MaterialTable == nullptr) MaterialTable = new MaterialTableRecord;
}

void releaseMaterialTable() {
  delete MaterialTable;
  MaterialTable = nullptr;
}

int16_t findMaterial(const MaterialTableRecord& table, const char* name) {
  const int16_t count = materialCount(table);
  for (int16_t index = 0; index < count; ++index) {
    // The comparison is exact, case included, and the first of several equal names wins.
    if (table.entries[index]->name == name) return index;
  }
  return -1;
}

namespace {

// Indices are 16-bit, so the table stops growing at the largest of them.
constexpr size_t kMaxMaterials = INT16_MAX;

// Loads the image of an entry whose name matched and adds the material to the
// table; returns its index or -1.
int16_t addMaterial(pc::DosFile& materialList, MaterialTableRecord& table, const char* name) {
  // The file name is the next word after the closing quote, so it cannot contain white space.
  std::string fileName;
  readWord(materialList, fileName);
  pc::print("Loading material %s with graphic file %s\n", name, fileName.c_str());

  std::unique_ptr<MatStruct> material(new (std::nothrow) MatStruct{});
  if (!material || table.entries.size() >= kMaxMaterials) {
    pc::print("Couldn't allocate memory for a MatStruct");
    return -1;
  }
  std::unique_ptr<TextureImage> image(new (std::nothrow) TextureImage{});
  if (!image) {
    pc::print("Couldn't allocate memory for graphics file\n");
    return -1;
  }
  if (readTga(fileName.c_str(), *image) != 0) {
    pc::print("Couldn't load %s\n", fileName.c_str());
    return -1;
  }
  // A borrowed pointer: the table's images own the image, and moving the unique_ptr below does not
  // change its address.
  material->image = image.get();
  material->name = name;
  material->fileName = fileName;
  table.images.push_back(std::move(image));
  table.entries.push_back(std::move(material));
  pc::print("Loaded %s\n", fileName.c_str());
  return static_cast<int16_t>(materialCount(table) - 1);
}

}  // namespace

int16_t loadMaterial(pc::DosFile& materialList, MaterialTableRecord& table, const char* name) {
  int16_t result = -1;
  std::string entryName;
  for (;;) {
    const int c = materialList.getc();
    if (c < 0) break;
    if (c == ';') {
      skipLine(materialList);
    } else if (c == '"') {
      // Reading the whole name here keeps a ';' inside quotes from starting a comment. A name
      // without a closing quote ends the search with -1.
      if (!readUntil(materialList, '"', entryName)) break;
      if (entryName == name) {
        result = addMaterial(materialList, table, name);
        break;
      }
    }
  }
  // Reached on success and failure alike, so the next search starts at the top.
  materialList.rewind();
  return result;
}

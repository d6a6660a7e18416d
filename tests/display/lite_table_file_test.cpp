// The LiteTable file is read only as far as the table goes, however large
// the file.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "display_fixture.h"
#include "pc/pc.h"

namespace {

// Bytes this process has read from files so far.
uint64_t bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

using LiteTableFile = DisplayTest;

TEST_F(LiteTableFile, OnlyTheTablesBytesAreReadFromA200MegabyteFile) {
  ScratchDirectory directory;
  std::string table(33 * 256, '\0');
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char>(i * 7 + 1);
  directory.write("BIG.dat", table);
  // The rest of the file: 200 MB, without writing them (a sparse file).
  ASSERT_EQ(truncate("BIG.dat", 200 << 20), 0);

  TextureImage image{};
  auto material = std::make_unique<MatStruct>();
  material->image = &image;
  material->fileName = "BIG.TGA";
  MaterialTableRecord materials;
  materials.entries.push_back(std::move(material));
  MaterialTable = &materials;

  Display.VideoMode = kModeVga;
  int16_t mode = 9;
  const uint64_t before = bytesReadSoFar();
  initShadingPalette(mode);
  const uint64_t read = bytesReadSoFar() - before;
  MaterialTable = nullptr;

  EXPECT_EQ(machine().output(), "Loaded BIG.dat as THE LiteTable file\n");
  EXPECT_EQ(std::memcmp(LiteTable, table.data(), table.size()), 0);
  if (before > 0) {  // where the kernel counts reads
    EXPECT_LT(read, 64u * 1024);
  }
}

}  // namespace

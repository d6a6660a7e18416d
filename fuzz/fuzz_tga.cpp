// Feeds arbitrary bytes to the TGA reader as an image file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/tga.h"
#include "support/test_machine.h"

namespace {
std::string imagePath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = std::filesystem::temp_directory_path() / "trovak-fuzz-tga-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) abort();
  imagePath = pattern + "/image.tga";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(imagePath.c_str(), "wb");
  if (out == nullptr) abort();
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  // The reader prints nothing, so one machine serves every input.
  static pc::TestMachine machine;
  TextureImage image{};
  if (readTga(imagePath.c_str(), image) == 0) {
    // Touch what an accepted image promises: its pixels and palette.
    const size_t pixels = size_t{image.header.width} * image.header.height;
    if (image.pixels.size() != pixels) abort();
    volatile uint8_t sum = 0;
    for (uint8_t pixel : image.pixels) sum = sum + image.palette[pixel][0];
    (void)sum;
  }
  return 0;
}

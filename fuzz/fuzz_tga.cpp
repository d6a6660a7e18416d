// Feeds arbitrary bytes to the TGA reader as an image file. The image is
// held in the machine's memory, so the target writes no file and leaves the
// folder it runs in alone.
#include <stdlib.h>

#include <cstdint>
#include <vector>

#include "formats/tga.h"
#include "support/test_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader prints nothing, so one machine serves every input.
  static pc::TestMachine machine;
  machine.useFiles({{"image.tga", std::vector<uint8_t>(data, data + size)}});
  TextureImage image{};
  if (readTga("image.tga", image) == 0) {
    // Touch what an accepted image promises: its pixels and palette.
    const size_t pixels = size_t{image.header.width} * image.header.height;
    if (image.pixels.size() != pixels) abort();
    volatile uint8_t sum = 0;
    for (uint8_t pixel : image.pixels) sum = sum + image.palette[pixel][0];
    (void)sum;
  }
  return 0;
}

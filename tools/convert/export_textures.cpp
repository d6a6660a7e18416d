/*
 * Makes a PNG from a 256-colour picture by way of a scratch file, since the PNG writer works on a
 * path: the rows are turned over, the palette widened, the file written, read back whole and
 * unlinked.
 */
#include "export_textures.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "convert_error.h"
#include "formats/tga.h"
#include "host/png_file.h"
#include "pc/machine.h"
#include "staged_output.h"

namespace convert {

std::vector<uint8_t> texturePng(const TextureImage& image, const StagedOutput& output,
                                const std::string& scratchName) {
  const int width = image.header.width;
  const int height = image.header.height;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Output row 0 is the last stored row: with a height of 4, y = 0 copies row 3 and y = 3 copies
    // row 0.
    std::memcpy(&rows[static_cast<size_t>(y) * width],
                &image.pixels[static_cast<size_t>(height - 1 - y) * width], width);
  }
  uint8_t palette[768];
  for (int i = 0; i < 256; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      palette[i * 3 + channel] = pc::dacTo8(image.palette[i][channel]);
    }
  }
  const std::string path = output.stagedPath(scratchName);
  if (!host::writePalettePng(path, width, height, rows.data(), width, palette)) {
    // Whatever a failed write left behind goes before the throw.
    unlink(path.c_str());
    throw ConvertError("cannot write " + output.finalPath(scratchName));
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  unlink(path.c_str());
  return bytes;
}

}  // namespace convert

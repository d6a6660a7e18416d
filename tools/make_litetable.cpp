// Builds the lighting table file of a texture's palette: 33 rows of 256
// palette indices, row l holding the nearest colour to each entry at l / 32
// of its brightness.
#include <cstdio>
#include <fstream>

#include "litetable_rule.h"
#include "tga_palette.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_litetable IMAGE.TGA OUT.dat\n");
    return 2;
  }
  litetable::Palette6 palette;
  if (!litetable::readTgaPalette(argv[1], palette)) {
    std::fprintf(stderr, "make_litetable: %s is not an 8-bit colour-mapped TGA\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> table = litetable::buildTable(palette);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(table.data()),
            static_cast<std::streamsize>(table.size()));
  if (!out) {
    std::fprintf(stderr, "make_litetable: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

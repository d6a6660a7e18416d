// Writes a palette file for shading mode 7: three header lines, then 256
// lines of red, green and blue from 0 to 255.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "phong_ramp.h"

namespace {

bool channel(const char* text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < 0 || parsed > 255) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int red = 70, green = 130, blue = 255;
  if ((argc != 2 && argc != 5) ||
      (argc == 5 &&
       !(channel(argv[2], red) && channel(argv[3], green) && channel(argv[4], blue)))) {
    std::fprintf(stderr, "usage: make_phongpal OUT.pal [r g b]\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << phong::paletteText(red, green, blue);
  if (!out) {
    std::fprintf(stderr, "make_phongpal: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

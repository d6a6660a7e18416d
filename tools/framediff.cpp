// Compares two PNG frames pixel by pixel. Prints each differing pixel (the
// first 50) and a count; exits 0 when the frames are the same, 1 when they
// differ, 2 when one cannot be read.
#include <cstdio>

#include "frame_compare.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: framediff A.png B.png\n");
    return 2;
  }
  frames::Frame a, b;
  for (int i = 1; i <= 2; ++i) {
    if (!frames::readPng(argv[i], i == 1 ? a : b)) {
      std::fprintf(stderr, "framediff: cannot read %s\n", argv[i]);
      return 2;
    }
  }
  if (a.width != b.width || a.height != b.height) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  const std::vector<frames::Difference> found = frames::differences(a, b);
  const size_t shown = found.size() < 50 ? found.size() : 50;
  for (size_t i = 0; i < shown; ++i) {
    std::printf("%d,%d: %06X %06X\n", found[i].x, found[i].y, found[i].first, found[i].second);
  }
  if (found.empty()) return 0;
  std::printf("%zu of %d pixels differ\n", found.size(), a.width * a.height);
  return 1;
}

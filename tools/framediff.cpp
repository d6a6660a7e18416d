// Compares two PNG frames pixel by pixel. Prints each differing pixel (the
// first 50) and a count, or with --bounds the box that holds every differing
// pixel ("left top right bottom"); exits 0 when the frames are the same, 1 when
// they differ, 2 when one cannot be read. With --scaled L,T,X,Y the first
// frame is compared as a window shows it in the second: each pixel X by Y
// pixels, from (L, T), black around it. With --digest A.png... it prints, for
// each frame, a 64-bit FNV-1a digest of its size and pixels, for baselines of
// many frames kept as lines of text.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame_compare.h"

namespace {

bool parsePlacement(const char* text, frames::Placement& place) {
  char end = 0;
  return std::sscanf(text, "%d,%d,%d,%d%c", &place.left, &place.top, &place.xTimes, &place.yTimes,
                     &end) == 4 &&
         place.xTimes >= 1 && place.yTimes >= 1 && place.xTimes <= 64 && place.yTimes <= 64;
}

// FNV-1a over the width, the height and each pixel's three bytes.
uint64_t digestOf(const frames::Frame& frame) {
  uint64_t hash = 0xCBF29CE484222325u;
  const auto add = [&hash](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      hash ^= (value >> (8 * i)) & 0xFFu;
      hash *= 0x100000001B3u;
    }
  };
  add(static_cast<uint32_t>(frame.width), 4);
  add(static_cast<uint32_t>(frame.height), 4);
  for (const uint32_t pixel : frame.pixels) add(pixel, 3);
  return hash;
}

int printDigests(int count, char** names) {
  for (int i = 0; i < count; ++i) {
    frames::Frame frame;
    if (!frames::readPng(names[i], frame)) {
      std::fprintf(stderr, "framediff: cannot read %s\n", names[i]);
      return 2;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(digestOf(frame)));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--digest") == 0) return printDigests(argc - 2, argv + 2);
  const bool bounds = argc == 4 && std::strcmp(argv[1], "--bounds") == 0;
  const bool scaled = argc == 5 && std::strcmp(argv[1], "--scaled") == 0;
  frames::Placement place;
  if ((argc != 3 && !bounds && !scaled) || (scaled && !parsePlacement(argv[2], place))) {
    std::fprintf(stderr,
                 "usage: framediff [--bounds | --scaled L,T,X,Y] A.png B.png\n"
                 "       framediff --digest A.png...\n");
    return 2;
  }
  const char* names[2] = {argv[argc - 2], argv[argc - 1]};
  frames::Frame a, b;
  for (int i = 0; i < 2; ++i) {
    if (!frames::readPng(names[i], i == 0 ? a : b)) {
      std::fprintf(stderr, "framediff: cannot read %s\n", names[i]);
      return 2;
    }
  }
  if (scaled) a = frames::placed(a, place, b.width, b.height);
  if (a.width != b.width || a.height != b.height) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  const std::vector<frames::Difference> found = frames::differences(a, b);
  if (found.empty()) return 0;
  if (bounds) {
    int left = found[0].x, right = found[0].x, top = found[0].y, bottom = found[0].y;
    for (const frames::Difference& d : found) {
      if (d.x < left) left = d.x;
      if (d.x > right) right = d.x;
      if (d.y < top) top = d.y;
      if (d.y > bottom) bottom = d.y;
    }
    std::printf("%d %d %d %d\n", left, top, right, bottom);
    return 1;
  }
  const size_t shown = found.size() < 50 ? found.size() : 50;
  for (size_t i = 0; i < shown; ++i) {
    std::printf("%d,%d: %06X %06X\n", found[i].x, found[i].y, found[i].first, found[i].second);
  }
  std::printf("%zu of %d pixels differ\n", found.size(), a.width * a.height);
  return 1;
}

// Far-to-near sorting of faces: a stable least-significant-digit radix sort on
// the bits of the depth keys, eight bits a pass, so that the sort costs a few
// passes over the faces instead of a comparison per pair.
#include "render/pipeline_sort.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace depth_order {

uint32_t farFirstKey(float depth) {
  if (std::isnan(depth)) return 0xFFFFFFFFu;
  uint32_t bits = std::bit_cast<uint32_t>(depth);
  if (bits == 0x80000000u) bits = 0;  // -0 is +0
  // Increasing with the depth: negative numbers have their bits flipped,
  // positive ones their sign bit set. Flipped again, nearest last.
  const uint32_t increasing = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return ~increasing;
}

namespace {

// The double buffers of the passes, grown to the largest object seen.
std::vector<float> keyScratch;
std::vector<Face*> faceScratch;

}  // namespace

void sortFarFirst(float* keys, Face** faces, size_t count) {
  if (count < 2) return;
  if (keyScratch.size() < count) {
    keyScratch.resize(count);
    faceScratch.resize(count);
  }

  // The counts of each byte value in each of the four digit positions.
  size_t counts[4][256] = {};
  for (size_t i = 0; i < count; ++i) {
    const uint32_t key = farFirstKey(keys[i]);
    for (int digit = 0; digit < 4; ++digit) ++counts[digit][(key >> (8 * digit)) & 0xFF];
  }

  float* fromKeys = keys;
  Face** fromFaces = faces;
  float* toKeys = keyScratch.data();
  Face** toFaces = faceScratch.data();
  for (int digit = 0; digit < 4; ++digit) {
    const int shift = 8 * digit;
    // A digit that every key shares leaves the order as it is.
    if (counts[digit][(farFirstKey(fromKeys[0]) >> shift) & 0xFF] == count) continue;
    size_t next[256];
    size_t total = 0;
    for (int value = 0; value < 256; ++value) {
      next[value] = total;
      total += counts[digit][value];
    }
    for (size_t i = 0; i < count; ++i) {
      const size_t at = next[(farFirstKey(fromKeys[i]) >> shift) & 0xFF]++;
      toKeys[at] = fromKeys[i];
      toFaces[at] = fromFaces[i];
    }
    std::swap(fromKeys, toKeys);
    std::swap(fromFaces, toFaces);
  }
  if (fromKeys != keys) {
    std::memcpy(keys, fromKeys, count * sizeof(float));
    std::memcpy(faces, fromFaces, count * sizeof(Face*));
  }
}

}  // namespace depth_order

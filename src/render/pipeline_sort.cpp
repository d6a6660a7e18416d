// Far-to-near sorting: a stable least-significant-digit radix sort on the
// depth keys, so that sorting costs two or three passes over the entries
// instead of a comparison per pair. The keys of one frame usually span a small
// range; only the bits in which they differ are sorted on.
#include "render/pipeline_sort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace depth_order {

namespace {

constexpr uint32_t kSignBit = 0x80000000u;
constexpr uint32_t kNanKey = 0xFFFFFFFFu;
constexpr int kMostDigitBits = 12;
// Below this many entries an insertion sort is cheaper than the passes.
constexpr size_t kInsertionLimit = 48;

// The double buffers of the passes, grown to the largest count seen.
std::vector<uint32_t> keyScratch;
std::vector<uintptr_t> wordScratch;
uint32_t digitCounts[3][1u << kMostDigitBits];

void insertionSort(uint32_t* keys, uintptr_t* words, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    const uint32_t key = keys[i];
    const uintptr_t word = words[i];
    size_t j = i;
    for (; j > 0 && keys[j - 1] > key; --j) {
      keys[j] = keys[j - 1];
      words[j] = words[j - 1];
    }
    keys[j] = key;
    words[j] = word;
  }
}

}  // namespace

uint32_t farFirstKey(float depth) {
  if (std::isnan(depth)) return kNanKey;
  uint32_t bits = std::bit_cast<uint32_t>(depth);
  if (bits == kSignBit) bits = 0;  // -0 is +0
  // Increasing with the depth: negative numbers have all their bits flipped,
  // positive ones their sign bit set. Flipped again, nearest last.
  const uint32_t increasing = (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
  return ~increasing;
}

float depthOfKey(uint32_t key) {
  if (key == kNanKey) return NAN;
  const uint32_t increasing = ~key;
  const uint32_t bits = (increasing & kSignBit) != 0 ? increasing & ~kSignBit : ~increasing;
  return std::bit_cast<float>(bits);
}

void sortByKey(uint32_t* keys, uintptr_t* words, size_t count) {
  if (count < kInsertionLimit) {
    insertionSort(keys, words, count);
    return;
  }
  const auto [low, high] = std::minmax_element(keys, keys + count);
  const uint32_t base = *low;
  const int bits = std::bit_width(*high - base);
  if (bits == 0) return;  // all equal
  const int passes = (bits + kMostDigitBits - 1) / kMostDigitBits;
  const int digitBits = (bits + passes - 1) / passes;
  const uint32_t digits = 1u << digitBits;
  const uint32_t mask = digits - 1;

  if (keyScratch.size() < count) {
    keyScratch.resize(count);
    wordScratch.resize(count);
  }
  for (int pass = 0; pass < passes; ++pass) std::fill_n(digitCounts[pass], digits, 0u);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t key = keys[i] - base;
    for (int pass = 0; pass < passes; ++pass)
      ++digitCounts[pass][(key >> (pass * digitBits)) & mask];
  }

  uint32_t* fromKeys = keys;
  uintptr_t* fromWords = words;
  uint32_t* toKeys = keyScratch.data();
  uintptr_t* toWords = wordScratch.data();
  for (int pass = 0; pass < passes; ++pass) {
    // Where each digit value's entries start.
    uint32_t* next = digitCounts[pass];
    uint32_t total = 0;
    for (uint32_t value = 0; value < digits; ++value) {
      const uint32_t n = next[value];
      next[value] = total;
      total += n;
    }
    const int shift = pass * digitBits;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t at = next[((fromKeys[i] - base) >> shift) & mask]++;
      toKeys[at] = fromKeys[i];
      toWords[at] = fromWords[i];
    }
    std::swap(fromKeys, toKeys);
    std::swap(fromWords, toWords);
  }
  if (fromKeys != keys) {
    std::memcpy(keys, fromKeys, count * sizeof(uint32_t));
    std::memcpy(words, fromWords, count * sizeof(uintptr_t));
  }
}

}  // namespace depth_order

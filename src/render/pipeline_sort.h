// The far-to-near order of the frame pipeline's sorts.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "render/bit_cast.h"

namespace depth_order {

// A depth as an unsigned key that increases from far to near: larger depths
// come first, -0 and +0 are one key, and every NaN sorts after every number.
inline uint32_t farFirstKey(float depth) {
  constexpr uint32_t kSignBit = 0x80000000u;
  if (std::isnan(depth)) return 0xFFFFFFFFu;
  uint32_t bits = bits::bitCast<uint32_t>(depth);
  if (bits == kSignBit) bits = 0;  // -0 is +0
  // Increasing with the depth: negative numbers have all their bits flipped,
  // positive ones their sign bit set. Flipped again, nearest last.
  const uint32_t increasing = (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
  return ~increasing;
}

// farFirstKey of count depths at once, written without branches so that the
// compiler takes the loop a vector at a time: keys[i] is farFirstKey(depths[i]).
inline void farFirstKeys(const float* depths, size_t count, uint32_t* keys) {
  constexpr uint32_t kSignBit = 0x80000000u;
  for (size_t i = 0; i < count; ++i) {
    const float depth = depths[i];
    const uint32_t bits = bits::bitCast<uint32_t>(depth);
    // A negative depth keeps its bits, a positive one has all but the sign
    // bit flipped: both farFirstKey's two flips at once.
    const uint32_t negative = static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31);
    uint32_t key = bits ^ (~negative & ~kSignBit);
    key = bits == kSignBit ? ~kSignBit : key;  // -0 is +0
    keys[i] = depth != depth ? 0xFFFFFFFFu : key;
  }
}

// The depth of a key (NaN for the key of NaN).
inline float depthOfKey(uint32_t key) {
  constexpr uint32_t kSignBit = 0x80000000u;
  if (key == 0xFFFFFFFFu) return NAN;
  const uint32_t increasing = ~key;
  const uint32_t bits = (increasing & kSignBit) != 0 ? increasing & ~kSignBit : ~increasing;
  return bits::bitCast<float>(bits);
}

// An entry of a sort: the key in the high 32 bits, anything that goes with it
// in the low 32 bits.
inline uint64_t entryOf(uint32_t key, uint32_t low) { return uint64_t{key} << 32 | low; }
inline uint32_t keyOfEntry(uint64_t entry) { return static_cast<uint32_t>(entry >> 32); }

// Below this many entries an insertion sort is cheaper than radix passes.
constexpr size_t kInsertionLimit = 48;
// Sorts a few entries by increasing key, equal keys keeping their order.
void insertionSortByKey(uint64_t* entries, size_t count);
// The radix passes of the sorts: the count entries, whose keys lie from low
// to low + 2^bits - 1 (bits of 1 to 32), sorted by increasing key with equal
// keys in their order, in digits of at most mostDigitBits bits, as few
// passes as that allows. scratch holds room for count entries; counts holds
// a row of 2^mostDigitBits counts for each pass (at most three).
void radixPasses(uint64_t* entries, size_t count, uint64_t* scratch, uint32_t low, int bits,
                 int mostDigitBits, uint32_t* counts);

// Sorts the entries by increasing key, so farthest first; entries with equal
// keys keep their order. Allocates only when called with more entries than
// ever before.
void sortByKey(uint64_t* entries, size_t count);
// The same, given the lowest and the highest key among the entries.
void sortByKey(uint64_t* entries, size_t count, uint32_t lowKey, uint32_t highKey);

}  // namespace depth_order

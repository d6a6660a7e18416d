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

// Sorts the entries by increasing key, so farthest first; entries with equal
// keys keep their order. Allocates only when called with more entries than
// ever before.
void sortByKey(uint64_t* entries, size_t count);
// The same, given the lowest and the highest key among the entries.
void sortByKey(uint64_t* entries, size_t count, uint32_t lowKey, uint32_t highKey);
// The same order of the entries from[order[0]], from[order[1]], ... (of
// from[0], from[1], ... when order is nullptr), into `to`, sorted by the
// frame's worker threads when there are enough entries to share. `to` may be
// `from` when there is no order.
void sortByKeyInParallel(const uint64_t* from, const uint32_t* order, size_t count, uint32_t lowKey,
                         uint32_t highKey, uint64_t* to);

}  // namespace depth_order

// Sorting the frame's entries: a least-significant-digit radix sort on the
// bits in which the entries' keys differ, so that sorting costs a counting
// pass and two (rarely three) distribution passes instead of a comparison per
// pair. The keys of one frame usually span a small range. Each pass keeps the
// order of entries with the same digit, so entries with equal keys stay in the
// order they came in.
#include "render/pipeline_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace depth_order {

namespace {

// Digits of at most 12 bits, as few passes as that allows, the bits shared
// out evenly between them: keys 23 bits apart take two passes of 12 bits.
constexpr int kMostDigitBits = 12;
constexpr int kMostPasses = (32 + kMostDigitBits - 1) / kMostDigitBits;
// The other buffer of the passes, grown to the largest count seen, and the
// digit counts of each pass.
std::vector<uint64_t> scratch;
uint32_t digitCounts[kMostPasses << kMostDigitBits];

}  // namespace

void sortByKey(uint64_t* values, size_t count) {
  uint32_t low = UINT32_MAX, high = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t key = keyOfEntry(values[i]);
    low = std::min(low, key);
    high = std::max(high, key);
  }
  sortByKey(values, count, low, high);
}

void sortByKey(uint64_t* values, size_t count, uint32_t low, uint32_t high) {
  if (count < kInsertionLimit || count > UINT32_MAX) {
    // Beyond the 32-bit digit counts there is nothing to gain from passes.
    if (count < kInsertionLimit) insertionSortByKey(values, count);
    if (count > UINT32_MAX) {
      std::stable_sort(values, values + count,
                       [](uint64_t p, uint64_t q) { return keyOfEntry(p) < keyOfEntry(q); });
    }
    return;
  }
  const int bits = std::bit_width(high - low);
  // All keys equal: the entries keep their order.
  if (bits == 0) return;
  if (scratch.size() < count) scratch.resize(count);
  radixPasses(values, count, scratch.data(), low, bits, kMostDigitBits, digitCounts);
}

void insertionSortByKey(uint64_t* values, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    const uint64_t value = values[i];
    size_t j = i;
    for (; j > 0 && keyOfEntry(values[j - 1]) > keyOfEntry(value); --j) values[j] = values[j - 1];
    values[j] = value;
  }
}

void radixPasses(uint64_t* values, size_t count, uint64_t* scratch, uint32_t low, int bits,
                 int mostDigitBits, uint32_t* counts) {
  const int passes = (bits + mostDigitBits - 1) / mostDigitBits;
  const int digitBits = (bits + passes - 1) / passes;
  const uint32_t digits = 1u << digitBits;
  const uint32_t mask = digits - 1;
  const size_t row = size_t{1} << mostDigitBits;
  for (int pass = 0; pass < passes; ++pass) std::fill_n(counts + pass * row, digits, 0u);
  // The counts of every pass in one go over the entries, with the number of
  // passes known to the compiler so that the loop holds only the counting.
  const auto countDigits = [&]<int kPasses>() {
    for (size_t i = 0; i < count; ++i) {
      const uint32_t key = keyOfEntry(values[i]) - low;
      for (int pass = 0; pass < kPasses; ++pass)
        ++counts[pass * row + ((key >> (pass * digitBits)) & mask)];
    }
  };
  switch (passes) {
    case 1:
      countDigits.template operator()<1>();
      break;
    case 2:
      countDigits.template operator()<2>();
      break;
    case 3:
      countDigits.template operator()<3>();
      break;
    default:
      for (size_t i = 0; i < count; ++i) {
        const uint32_t key = keyOfEntry(values[i]) - low;
        for (int pass = 0; pass < passes; ++pass)
          ++counts[pass * row + ((key >> (pass * digitBits)) & mask)];
      }
      break;
  }
  uint64_t* from = values;
  uint64_t* to = scratch;
  for (int pass = 0; pass < passes; ++pass) {
    // Where each digit value's entries start.
    uint32_t* next = counts + pass * row;
    uint32_t total = 0;
    for (uint32_t digit = 0; digit < digits; ++digit) {
      const uint32_t n = next[digit];
      next[digit] = total;
      total += n;
    }
    const int shift = pass * digitBits;
    for (size_t i = 0; i < count; ++i) {
      const uint64_t value = from[i];
      to[next[((keyOfEntry(value) - low) >> shift) & mask]++] = value;
    }
    std::swap(from, to);
  }
  if (from != values) std::memcpy(values, from, count * sizeof(uint64_t));
}

}  // namespace depth_order

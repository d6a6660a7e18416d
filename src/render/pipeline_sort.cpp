// Sorting the frame's entries: one distribution pass on the leading bits in
// which the values differ, then an insertion sort of each small group. The
// faces of a frame come in last frame's order, which is nearly this frame's,
// so the groups are nearly in order already and the insertion sorts cost
// little more than a pass. A group that is still large is distributed again on
// its next bits.
#include "render/pipeline_sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace depth_order {

namespace {

constexpr int kMostDigitBits = 12;
// Groups of fewer values than this are sorted by insertion.
constexpr size_t kInsertionLimit = 48;

// The scratch buffer of the distribution passes, grown to the largest count.
std::vector<uint64_t> scratch;

void insertionSort(uint64_t* values, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    const uint64_t value = values[i];
    size_t j = i;
    for (; j > 0 && values[j - 1] > value; --j) values[j] = values[j - 1];
    values[j] = value;
  }
}

// About four values per digit, and no more digits than the counts hold.
int digitBitsFor(size_t count, int bits) {
  const int wanted = std::max(1, static_cast<int>(std::bit_width(count)) - 2);
  return std::min({wanted, kMostDigitBits, bits});
}

// Sorts values whose offsets from base all lie below 2 to the power bits
// (bits from 1 to 64), with temporary room for as many values.
void sortRange(uint64_t* values, uint64_t* temporary, size_t count, uint64_t base, int bits) {
  if (count < kInsertionLimit) {
    insertionSort(values, count);
    return;
  }
  const int digitBits = digitBitsFor(count, bits);
  const int shift = bits - digitBits;
  const uint32_t digits = 1u << digitBits;
  // Counts of the digits, then where each digit's group begins; the starts
  // move on as the groups fill, so that each ends where the next begins.
  uint32_t ends[1u << kMostDigitBits];
  std::fill_n(ends, digits, 0u);
  for (size_t i = 0; i < count; ++i) ++ends[(values[i] - base) >> shift];
  uint32_t total = 0;
  for (uint32_t d = 0; d < digits; ++d) {
    const uint32_t n = ends[d];
    ends[d] = total;
    total += n;
  }
  for (size_t i = 0; i < count; ++i) temporary[ends[(values[i] - base) >> shift]++] = values[i];
  std::memcpy(values, temporary, count * sizeof(uint64_t));
  // With no bits left every value of a group is the same.
  if (shift == 0) return;
  size_t first = 0;
  for (uint32_t d = 0; d < digits; ++d) {
    const size_t size = ends[d] - first;
    if (size >= kInsertionLimit) {
      sortRange(values + first, temporary + first, size, base + (uint64_t{d} << shift), shift);
    } else if (size > 1) {
      insertionSort(values + first, size);
    }
    first = ends[d];
  }
}

}  // namespace

void sortAscending(uint64_t* values, size_t count) {
  if (count > UINT32_MAX) {
    std::sort(values, values + count);  // beyond the 32-bit group counts
    return;
  }
  if (count < kInsertionLimit) {
    insertionSort(values, count);
    return;
  }
  const auto [low, high] = std::minmax_element(values, values + count);
  const uint64_t base = *low;
  const int bits = std::bit_width(*high - base);
  if (bits == 0) return;  // all equal
  if (scratch.size() < count) scratch.resize(count);
  sortRange(values, scratch.data(), count, base, bits);
}

}  // namespace depth_order

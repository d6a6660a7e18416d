// Buckets of the face sort, and the sort of one bucket: a least-significant-
// digit radix sort on the bits in which its keys differ, or an insertion sort
// for a few entries.
#include "render/bucket_sort.h"

#include <algorithm>
#include <bit>

#include "render/pipeline_sort.h"

namespace depth_order {

namespace {

constexpr size_t kEntriesPerBucket = 256;
constexpr int kMostBucketBits = 11;

}  // namespace

Buckets bucketsFor(uint32_t lowKey, uint32_t highKey, size_t entries) {
  Buckets buckets;
  buckets.lowKey = lowKey;
  const int bits = highKey > lowKey ? std::bit_width(highKey - lowKey) : 0;
  const int topBits = std::clamp(static_cast<int>(std::bit_width(entries / kEntriesPerBucket)), 0,
                                 std::min(bits, kMostBucketBits));
  buckets.shift = bits - topBits;
  buckets.count = 1u << topBits;
  return buckets;
}

void spreadIntoBuckets(const uint64_t* from, size_t count, const Buckets& buckets, uint32_t* starts,
                       uint64_t* to) {
  for (size_t i = 0; i < count; ++i) ++starts[buckets.of(keyOfEntry(from[i])) + 1];
  spreadCounted(from, count, buckets, starts, to);
}

void spreadCounted(const uint64_t* from, size_t count, const Buckets& buckets, uint32_t* starts,
                   uint64_t* to) {
  for (uint32_t b = 1; b <= buckets.count; ++b) starts[b] += starts[b - 1];
  // Each bucket's next place, from its start; the starts stay as they are.
  uint32_t next[1u << kMostBucketBits];
  std::copy(starts, starts + buckets.count, next);
  for (size_t i = 0; i < count; ++i) {
    const uint64_t value = from[i];
    to[next[buckets.of(keyOfEntry(value))]++] = value;
  }
}

void sortBucket(uint64_t* values, size_t count, uint64_t* scratch, BucketWork& work) {
  if (count < 2) return;
  uint32_t low = UINT32_MAX, high = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t key = keyOfEntry(values[i]);
    low = std::min(low, key);
    high = std::max(high, key);
  }
  const int bits = std::bit_width(high - low);
  // All keys equal: the entries keep their order.
  if (bits == 0) return;
  if (count < kInsertionLimit) {
    insertionSortByKey(values, count);
    return;
  }
  radixPasses(values, count, scratch, low, bits, BucketWork::kMostDigitBits, work.counts);
}

}  // namespace depth_order

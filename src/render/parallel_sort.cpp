// Sorting many entries on the frame's worker threads. The entries are first
// spread into buckets by the top bits of their keys, each thread taking a
// piece of the array, the pieces' entries of one bucket following each other
// in the pieces' order; then each bucket is sorted on the remaining bits by
// one thread. Both steps keep entries with equal keys in the order they came
// in, so the result is exactly that of sortByKey.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "render/frame_workers.h"
#include "render/pipeline_sort.h"

namespace depth_order {

namespace {

// Fewer entries are sorted on the main thread alone.
constexpr size_t kParallelFrom = 8192;
constexpr size_t kEntriesPerThread = 4096;
// Buckets of about this many entries each, at most 2^11 of them.
constexpr size_t kEntriesPerBucket = 256;
constexpr int kMostTopBits = 11;
// The passes within a bucket: digits of at most 11 bits, at most three.
constexpr int kMostDigitBits = 11;
constexpr int kMostPasses = 3;
constexpr size_t kInsertionLimit = 48;
constexpr size_t kGroupsPerThread = 4;
// How far ahead a gathered entry is asked for.
constexpr size_t kGatherAhead = 16;

struct alignas(64) DigitCounts {
  uint32_t counts[kMostPasses][1u << kMostDigitBits];
};

// Work arrays, grown on the main thread only.
std::vector<uint64_t> spread;          // the entries bucket by bucket
std::vector<uint32_t> pieceNext;       // per piece and bucket: count, then next place
std::vector<uint32_t> bucketStart;     // where each bucket starts in spread
std::vector<uint32_t> groupBucket;     // the first bucket of each group
std::vector<DigitCounts> digitCounts;  // per worker

void insertionSort(uint64_t* values, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    const uint64_t value = values[i];
    size_t j = i;
    for (; j > 0 && keyOfEntry(values[j - 1]) > keyOfEntry(value); --j) values[j] = values[j - 1];
    values[j] = value;
  }
}

// Sorts the count entries of one bucket from `from` into `to` by the low
// `bits` bits of key - low (the higher ones are the bucket's own), keeping
// the order of equal keys; `from` is overwritten.
void sortBucket(uint64_t* from, uint64_t* to, size_t count, uint32_t low, int bits,
                DigitCounts& work) {
  if (count == 0) return;
  if (bits == 0 || count < kInsertionLimit) {
    std::memcpy(to, from, count * sizeof(uint64_t));
    if (bits != 0) insertionSort(to, count);
    return;
  }
  const int passes = (bits + kMostDigitBits - 1) / kMostDigitBits;
  const int digitBits = (bits + passes - 1) / passes;
  const uint32_t digits = 1u << digitBits;
  const uint32_t mask = digits - 1;
  for (int pass = 0; pass < passes; ++pass) std::fill_n(work.counts[pass], digits, 0u);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t key = keyOfEntry(from[i]) - low;
    for (int pass = 0; pass < passes; ++pass)
      ++work.counts[pass][(key >> (pass * digitBits)) & mask];
  }
  uint64_t* source = from;
  uint64_t* target = to;
  for (int pass = 0; pass < passes; ++pass) {
    uint32_t* next = work.counts[pass];
    uint32_t total = 0;
    for (uint32_t digit = 0; digit < digits; ++digit) {
      const uint32_t n = next[digit];
      next[digit] = total;
      total += n;
    }
    const int shift = pass * digitBits;
    for (size_t i = 0; i < count; ++i) {
      const uint64_t value = source[i];
      target[next[((keyOfEntry(value) - low) >> shift) & mask]++] = value;
    }
    std::swap(source, target);
  }
  if (source != to) std::memcpy(to, source, count * sizeof(uint64_t));
}

}  // namespace

void sortByKeyInParallel(const uint64_t* from, const uint32_t* order, size_t count, uint32_t low,
                         uint32_t high, uint64_t* to) {
  const auto entry = [&](size_t i) { return order != nullptr ? from[order[i]] : from[i]; };
  const unsigned threads = frame_workers::threadsFor(count, kEntriesPerThread);
  if (count < kParallelFrom || threads <= 1 || count > UINT32_MAX) {
    if (order != nullptr) {
      for (size_t i = 0; i < count; ++i) to[i] = from[order[i]];
    } else if (to != from) {
      std::memcpy(to, from, count * sizeof(uint64_t));
    }
    sortByKey(to, count, low, high);
    return;
  }
  const int bits = std::bit_width(high - low);
  if (bits == 0) {
    // All keys equal: the entries keep their order.
    frame_workers::forEachRange(count, kEntriesPerThread, [&](size_t begin, size_t end, unsigned) {
      for (size_t i = begin; i < end; ++i) to[i] = entry(i);
    });
    return;
  }
  const int topBits = std::clamp(static_cast<int>(std::bit_width(count / kEntriesPerBucket)), 1,
                                 std::min(bits, kMostTopBits));
  const int shift = bits - topBits;
  const uint32_t buckets = 1u << topBits;
  const size_t pieces = threads;
  const size_t groups = threads * kGroupsPerThread;
  if (spread.size() < count) spread.resize(count);
  pieceNext.assign(pieces * buckets, 0);
  bucketStart.resize(buckets + 1);
  groupBucket.resize(groups + 1);
  if (digitCounts.size() < threads) digitCounts.resize(threads);
  const auto pieceBegin = [&](size_t piece) { return count * piece / pieces; };
  const auto bucketOf = [&](uint64_t value) { return (keyOfEntry(value) - low) >> shift; };

  // Each piece's entries gathered into `to` and counted by bucket.
  frame_workers::forEachChunk(pieces, threads, [&](size_t piece, unsigned) {
    uint32_t* counts = &pieceNext[piece * buckets];
    const size_t end = pieceBegin(piece + 1);
    for (size_t i = pieceBegin(piece); i < end; ++i) {
      if (order != nullptr && i + kGatherAhead < end)
        __builtin_prefetch(&from[order[i + kGatherAhead]]);
      const uint64_t value = entry(i);
      to[i] = value;
      ++counts[bucketOf(value)];
    }
  });
  // Bucket by bucket, and within a bucket piece by piece: where each piece's
  // entries of each bucket go.
  uint32_t total = 0;
  for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
    bucketStart[bucket] = total;
    for (size_t piece = 0; piece < pieces; ++piece) {
      uint32_t& slot = pieceNext[piece * buckets + bucket];
      const uint32_t n = slot;
      slot = total;
      total += n;
    }
  }
  bucketStart[buckets] = total;
  frame_workers::forEachChunk(pieces, threads, [&](size_t piece, unsigned) {
    uint32_t* next = &pieceNext[piece * buckets];
    for (size_t i = pieceBegin(piece); i < pieceBegin(piece + 1); ++i) {
      const uint64_t value = to[i];
      spread[next[bucketOf(value)]++] = value;
    }
  });

  // Groups of whole buckets with about equal numbers of entries.
  for (size_t group = 0; group <= groups; ++group) {
    const uint32_t from = static_cast<uint32_t>(count * group / groups);
    groupBucket[group] = static_cast<uint32_t>(
        std::lower_bound(bucketStart.begin(), bucketStart.begin() + buckets, from) -
        bucketStart.begin());
  }
  groupBucket[groups] = buckets;
  frame_workers::forEachChunk(groups, threads, [&](size_t group, unsigned worker) {
    for (uint32_t bucket = groupBucket[group]; bucket < groupBucket[group + 1]; ++bucket) {
      const uint32_t start = bucketStart[bucket];
      sortBucket(spread.data() + start, to + start, bucketStart[bucket + 1] - start, low, shift,
                 digitCounts[worker]);
    }
  });
}

}  // namespace depth_order

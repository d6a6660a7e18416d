// The pieces of the face sort that the frame's threads share: entries are
// spread into buckets by their keys, each thread its own piece of them, and
// each bucket, its entries gathered piece by piece, is then sorted on its own.
// Every step keeps entries with equal keys in the order they came in, so the
// buckets one after another are exactly what sortByKey gives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace depth_order {

// Buckets of keys: from lowKey on, 2^shift keys to a bucket; keys below lowKey
// go to the first, keys beyond the last bucket into it. Any range the
// buckets are made for gives a right sort; one near the keys' own shares them
// out evenly.
struct Buckets {
  uint32_t lowKey = 0;
  int shift = 0;
  uint32_t count = 1;

  uint32_t of(uint32_t key) const {
    if (count == 1 || key <= lowKey) return 0;
    const uint32_t bucket = (key - lowKey) >> shift;
    return bucket < count ? bucket : count - 1;
  }
};

// Buckets of about kEntriesPerBucket entries each for keys of lowKey to
// highKey, at most 2^11 of them.
Buckets bucketsFor(uint32_t lowKey, uint32_t highKey, size_t entries);

// The entries from[0] to from[count - 1] into `to`, bucket by bucket, each
// bucket's entries in the order they came; starts[b] is where bucket b
// begins in `to` and starts[buckets.count] is count. Counts with starts
// first: it must hold buckets.count + 1 zeros.
void spreadIntoBuckets(const uint64_t* from, size_t count, const Buckets& buckets, uint32_t* starts,
                       uint64_t* to);
// The same with the counts made already: starts[b + 1] holds the number of
// entries in bucket b (and starts[0] zero).
void spreadCounted(const uint64_t* from, size_t count, const Buckets& buckets, uint32_t* starts,
                   uint64_t* to);

// Work space of sortBucket, one for each thread that sorts.
struct alignas(64) BucketWork {
  static constexpr int kMostDigitBits = 11;
  static constexpr int kMostPasses = 3;
  // A row of 2^kMostDigitBits digit counts for each pass.
  uint32_t counts[kMostPasses << kMostDigitBits];
};

// Sorts count entries by key, entries with equal keys keeping their order,
// with scratch room for as many.
void sortBucket(uint64_t* values, size_t count, uint64_t* scratch, BucketWork& work);

}  // namespace depth_order

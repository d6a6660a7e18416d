// The far-to-near order of the frame pipeline's sorts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace depth_order {

// A depth as an unsigned key that increases from far to near: larger depths
// come first, -0 and +0 are one key, and every NaN sorts after every number.
uint32_t farFirstKey(float depth);
// The depth of a key (NaN for the key of NaN).
float depthOfKey(uint32_t key);

// Sorts the entries by increasing key, so farthest first, moving each entry's
// word with its key; entries with equal keys keep their order. Allocates only
// when called with more entries than ever before.
void sortByKey(uint32_t* keys, uintptr_t* words, size_t count);

}  // namespace depth_order

// The far-to-near order of the frame pipeline's sorts.
#pragma once

#include <cstddef>
#include <cstdint>

struct Face;

namespace depth_order {

// A depth as an unsigned key that increases from far to near: larger depths
// come first, -0 and +0 are one key, and every NaN sorts after every number.
uint32_t farFirstKey(float depth);

// Sorts faces, with their depth keys alongside, farthest first; faces of equal
// depth keep their order. Allocates only when called with more faces than
// ever before.
void sortFarFirst(float* keys, Face** faces, size_t count);

}  // namespace depth_order

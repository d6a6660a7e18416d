// The lowest and highest depth key of many depths, found from the depths
// themselves: the farthest depth has the lowest key and the nearest the
// highest, unless a NaN is among them, whose key is the highest of all.
// Float maxima and minima take a vector at a time where unsigned ones on
// the keys would not (SSE2 has none).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/pipeline_sort.h"

namespace depth_order {

class DepthRange {
 public:
  // Takes in n more depths.
  void add(const float* depths, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    // max and min give their second operand when the first is NaN: the
    // running values never become NaN.
    __m128 farthest = _mm_set1_ps(farthest_), nearest = _mm_set1_ps(nearest_);
    __m128 nan = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4) {
      const __m128 d = _mm_loadu_ps(depths + i);
      farthest = _mm_max_ps(d, farthest);
      nearest = _mm_min_ps(d, nearest);
      nan = _mm_or_ps(nan, _mm_cmpunord_ps(d, d));
    }
    alignas(16) float far4[4], near4[4];
    _mm_store_ps(far4, farthest);
    _mm_store_ps(near4, nearest);
    for (int k = 0; k < 4; ++k) take(far4[k], near4[k]);
    nan_ = nan_ || _mm_movemask_ps(nan) != 0;
#endif
    for (; i < n; ++i) {
      take(depths[i], depths[i]);
      nan_ = nan_ || std::isnan(depths[i]);
    }
  }

  // The lowest and highest farFirstKey of the depths taken; UINT32_MAX and 0
  // when there were none.
  uint32_t lowKey() const {
    // Without a number, NaN's key or none.
    return farthest_ >= nearest_ ? farFirstKey(farthest_) : UINT32_MAX;
  }
  uint32_t highKey() const {
    if (nan_) return UINT32_MAX;
    return farthest_ >= nearest_ ? farFirstKey(nearest_) : 0;
  }

 private:
  void take(float far, float near) {
    // Comparisons with NaN are false: a NaN changes neither.
    if (far > farthest_) farthest_ = far;
    if (near < nearest_) nearest_ = near;
  }

  // No depth taken while farthest_ < nearest_.
  float farthest_ = -INFINITY;
  float nearest_ = INFINITY;
  bool nan_ = false;
};

}  // namespace depth_order

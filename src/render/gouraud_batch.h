// Gouraud triangles on the whole screen set up sixteen at a time in vector
// lanes: the rejection, the marked box, the corners' sort by row and, for
// narrow triangles over at most sixteen rows, every row's span with its shades,
// its step along the span and its first pixels, without a branch; then the
// spans are written one triangle after another in the order they came. Each
// triangle is drawn and marked exactly as raster::fillGouraud draws and
// marks it alone; the others take that routine's own path at their place.
// A batch made for a band of rows draws each triangle as gouraudTriangle
// draws it clipped to the band with the tables given, and marks nothing (the
// drawing threads mark the boxes of their items themselves).
#pragma once

#include <cstdint>
#include <type_traits>

#include "render/flat_batch.h"
#include "render/span_pitch.h"

namespace raster {

class GouraudBatch {
 public:
  static constexpr int kLanes = FlatBatch::kLanes;

  // On the whole screen, marking what is drawn.
  GouraudBatch() = default;
  // On the rows of the band only, with the edge tables given; marks nothing.
  GouraudBatch(RowWindow band, int32_t* const* tables)
      : band_(band), tables_(tables), banded_(true) {}

  // Holds a triangle of corners at (ax, ay), (bx, by) and (cx, cy) with the
  // shades as, bs and cs; draws what is held when the batch is full.
  void add(int16_t ax, int16_t ay, int16_t as, int16_t bx, int16_t by, int16_t bs, int16_t cx,
           int16_t cy, int16_t cs) {
    // The count in a local: the stores below could otherwise change it.
    const int n = count_;
    ax_[n] = ax;
    ay_[n] = ay;
    as_[n] = as;
    bx_[n] = bx;
    by_[n] = by;
    bs_[n] = bs;
    cx_[n] = cx;
    cy_[n] = cy;
    cs_[n] = cs;
    count_ = n + 1;
    if (n + 1 == kLanes) flush();
  }

  // Draws the triangles held, in the order they came, and marks what they
  // cover in one box (the union of the boxes each would mark alone).
  void flush() {
    if (count_ > 0) drawHeld();
  }

 private:
  void drawHeld();
  int32_t ax_[kLanes], ay_[kLanes], as_[kLanes];
  int32_t bx_[kLanes], by_[kLanes], bs_[kLanes];
  int32_t cx_[kLanes], cy_[kLanes], cs_[kLanes];
  int count_ = 0;
  RowWindow band_{0, 0};
  int32_t* const* tables_ = nullptr;
  bool banded_ = false;
};

// n / d truncated toward zero for |n| < 2^24 and d > 0, through single
// precision: n and d are exact floats, and the quotient's rounding error is at
// most |n / d| * 2^-24 < 1 / d, less than the distance from a whole number of
// any quotient that is not one (a whole quotient is itself exact), so
// truncation gives the integer quotient. Numbers or vectors of them alike.
template <typename Floats = float, typename Ints>
[[gnu::always_inline]] inline Ints quotientOfSmall(Ints n, Ints d) {
  if constexpr (std::is_integral_v<Ints>) {
    return static_cast<Ints>(static_cast<float>(n) / static_cast<float>(d));
  } else {
    return __builtin_convertvector(
        __builtin_convertvector(n, Floats) / __builtin_convertvector(d, Floats), Ints);
  }
}

}  // namespace raster

// Flat triangles on the whole screen set up sixteen at a time in vector lanes:
// the rejection, the marked box, the corners' sort by row and, for narrow
// triangles over at most sixteen rows, every row's span, without a branch; then
// the spans are written one triangle after another in the order they came.
// Each triangle is drawn and marked exactly as fillFlatTriangle draws and
// marks it alone; the others take that routine's own path at their place.
// A batch made for a band of rows draws each triangle as flatTriangle draws
// it clipped to the band with the tables given, and marks nothing (the
// drawing threads mark the boxes of their items themselves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "render/rasterisers_common.h"
#include "render/span_pitch.h"
#include "scene/scene_point.h"

namespace raster {

// A corner's screen column in the low 16 bits and its row in the high 16: how
// a batch holds its corners.
[[gnu::always_inline]] inline uint32_t packedCorner(int16_t x, int16_t y) {
  return static_cast<uint32_t>(static_cast<uint16_t>(x)) |
         static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
}
[[gnu::always_inline]] inline uint32_t packedCorner(const ScenePoint& point) {
  return packedCorner(point.screenX, point.screenY);
}
// The column and the row of a packed corner.
[[gnu::always_inline]] inline int16_t columnOf(uint32_t corner) {
  return static_cast<int16_t>(static_cast<uint16_t>(corner));
}
[[gnu::always_inline]] inline int16_t rowOf(uint32_t corner) {
  return static_cast<int16_t>(static_cast<uint16_t>(corner >> 16));
}

class FlatBatch {
 public:
  static constexpr int kLanes = 16;

  // On the whole screen, marking what is drawn.
  FlatBatch() = default;
  // On the rows of the band only, with the edge tables given; marks nothing.
  FlatBatch(RowWindow band, int32_t* const* tables) : band_(band), tables_(tables), banded_(true) {}

  // Holds a triangle of corners a, b and c (their screen positions) in the
  // colour; draws what is held when the batch is full.
  void add(const ScenePoint& a, const ScenePoint& b, const ScenePoint& c, int16_t colour) {
    add(a.screenX, a.screenY, b.screenX, b.screenY, c.screenX, c.screenY, colour);
  }
  void add(int16_t ax, int16_t ay, int16_t bx, int16_t by, int16_t cx, int16_t cy, int16_t colour) {
    // The count in a local: the stores below could otherwise change it.
    const int n = count_;
    a_[n] = packedCorner(ax, ay);
    b_[n] = packedCorner(bx, by);
    c_[n] = packedCorner(cx, cy);
    colour_[n] = colour;
    count_ = n + 1;
    if (n + 1 == kLanes) flush();
  }

  // Holds the n triangles of corners a[k], b[k] and c[k] (packedCorner's
  // screen positions) in the colours (their low 16 bits), one after another
  // as add holds them.
  void addRun(const uint32_t* a, const uint32_t* b, const uint32_t* c, const int32_t* colours,
              size_t n);

  // Draws the triangles held, in the order they came, and marks what they
  // cover in one box (the union of the boxes each would mark alone).
  void flush() {
    if (count_ > 0) drawHeld();
  }

 private:
  void drawHeld();
  // Draws and marks the first count triangles of corners a, b and c (kLanes
  // of each; those beyond count rejected) as drawHeld does those held.
  void draw(const uint32_t* a, const uint32_t* b, const uint32_t* c, const int32_t* colours,
            int count);

  uint32_t a_[kLanes], b_[kLanes], c_[kLanes];
  int32_t colour_[kLanes];
  int count_ = 0;
  RowWindow band_{0, 0};
  int32_t* const* tables_ = nullptr;
  bool banded_ = false;
};

// A signed number's bits as unsigned, for numbers and vectors of them alike.
template <typename Unsigned, typename Signed>
[[gnu::always_inline]] inline Unsigned asUnsigned(Signed value) {
  if constexpr (std::is_integral_v<Signed>) {
    return static_cast<Unsigned>(value);
  } else {
    return __builtin_convertvector(value, Unsigned);
  }
}

// n / 3 truncated toward zero for n = dx * 65536, |dx| <= 32767, in 32-bit
// arithmetic without a division: 65536 = 3 * 21845 + 1, so n / 3 is
// 21845 dx + dx / 3 (both parts share dx's sign, so truncation splits over
// the sum), and |dx| / 3 = (|dx| * 21846) >> 16, as |dx| * 21846 / 65536
// exceeds |dx| / 3 by |dx| / 98304 < 1/3, which with a fraction of |dx| / 3
// of at most 2/3 stays below the next whole number.
// The same for each lane of vectors of Signed and Unsigned 32-bit numbers.
template <typename Signed = int32_t, typename Unsigned = uint32_t>
[[gnu::always_inline]] inline Unsigned thirdOfFixed(Signed dx) {
  const Unsigned magnitude = asUnsigned<Unsigned>(dx < 0 ? -dx : dx);
  const Unsigned third = (magnitude * 21846u) >> 16;
  return 21845u * asUnsigned<Unsigned>(dx) + (dx < 0 ? 0u - third : third);
}

}  // namespace raster

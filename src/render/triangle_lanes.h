// Vector lanes for setting up several triangles at once: GCC's vector types
// of 32-bit numbers, whose integer operations give the same results on every
// instruction set the program is built for.
#pragma once

// Without AVX a function passing vectors by value would pass them in memory;
// none here is called across files.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <cstdint>
#include <cstring>

#include "display/video.h"
#include "render/flat_batch.h"
#include "render/narrow_edges.h"

namespace raster::lanes {

constexpr int kRows = 4;  // the rows of the triangles set up in lanes
// The lanes of one vector: four, the width of the registers of every x86-64
// processor, so that each operation is one or a few instructions; the batch
// is set up a vector's lanes at a time.
constexpr int kWidth = 4;

using Lanes = int32_t __attribute__((vector_size(kWidth * sizeof(int32_t))));
using Unsigned = uint32_t __attribute__((vector_size(kWidth * sizeof(uint32_t))));

inline Lanes load(const int32_t* values) {
  Lanes v;
  std::memcpy(&v, values, sizeof v);
  return v;
}
inline void store(int32_t* values, Lanes v) { std::memcpy(values, &v, sizeof v); }
inline Lanes asSigned(Unsigned v) { return __builtin_convertvector(v, Lanes); }

inline Lanes broadcast(int32_t value) { return Lanes{} + value; }
inline Lanes minOf(Lanes a, Lanes b) { return a < b ? a : b; }
inline Lanes maxOf(Lanes a, Lanes b) { return a > b ? a : b; }

// The 16.16 step of a column difference over a narrow edge of at most three
// rows, as fewRowSpans forms it (wrapping where no row uses it).
inline Unsigned stepOver(Lanes dx, Lanes rows) {
  const Unsigned n = asUnsigned<Unsigned>(dx) << 16;
  // n / 2 truncated toward zero: a negative n is raised by one first.
  const Unsigned half = asUnsigned<Unsigned>(asSigned(n + (n >> 31)) >> 1);
  const Unsigned third = thirdOfFixed<Lanes, Unsigned>(dx);
  return rows >= 3 ? third : rows == 2 ? half : n;
}

// The union of boxes of the screen; x0 > x1 when there is none.
struct Box {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  // markDrawn of the union, when there is one: the boxes marked one at a
  // time leave the same drawn box.
  void mark() const {
    if (x0 <= x1) {
      markDrawn(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                static_cast<int16_t>(y1));
    }
  }
};

// A corner in each lane: its column, row and (for Gouraud triangles) shade.
struct CornerLanes {
  Lanes x, y, s;
};

// markShown's rejection for the lanes' triangles: all lanes set where the
// triangle is not rejected; their marked boxes go into box.
inline Lanes shownAndMarked(const CornerLanes& a, const CornerLanes& b, const CornerLanes& c,
                            int32_t maxX, int32_t maxY, Box& box) {
  const Lanes zero{};
  const Lanes screenX = broadcast(maxX), screenY = broadcast(maxY);
  const Lanes x0 = minOf(minOf(a.x, b.x), c.x), y0 = minOf(minOf(a.y, b.y), c.y);
  const Lanes x1 = maxOf(maxOf(a.x, b.x), c.x), y1 = maxOf(maxOf(a.y, b.y), c.y);
  const Lanes shown = ~((x0 > screenX) | (y0 > screenY) | (x1 < zero) | (y1 < zero));
  const Lanes left = maxOf(x0, zero), top = maxOf(y0, zero);
  const Lanes right = minOf(x1, screenX), bottom = minOf(y1, screenY);
  // markDrawn ignores a box whose ends cross.
  const Lanes marked = shown & (left <= right) & (top <= bottom);
  int32_t l[kWidth], t[kWidth], r[kWidth], d[kWidth];
  store(l, marked ? left : broadcast(INT32_MAX));
  store(t, marked ? top : broadcast(INT32_MAX));
  store(r, marked ? right : broadcast(INT32_MIN));
  store(d, marked ? bottom : broadcast(INT32_MIN));
  for (int i = 0; i < kWidth; ++i) {
    box.x0 = l[i] < box.x0 ? l[i] : box.x0;
    box.y0 = t[i] < box.y0 ? t[i] : box.y0;
    box.x1 = r[i] > box.x1 ? r[i] : box.x1;
    box.y1 = d[i] > box.y1 ? d[i] : box.y1;
  }
  return shown;
}

// The corners top to bottom, as sortByRow's three exchanges: a corner moves
// below another only when its row is greater.
inline void sortByRow(CornerLanes& a, CornerLanes& b, CornerLanes& c) {
  const auto exchange = [](CornerLanes& p, CornerLanes& q) {
    const Lanes swap = p.y > q.y;
    const CornerLanes upper{swap ? q.x : p.x, swap ? q.y : p.y, swap ? q.s : p.s};
    q = {swap ? p.x : q.x, swap ? p.y : q.y, swap ? p.s : q.s};
    p = upper;
  };
  exchange(a, b);
  exchange(a, c);
  exchange(b, c);
}

// All lanes set where every value of the lanes lies in the narrow range.
template <typename... Values>
inline Lanes narrowLanes(Values... values) {
  const Unsigned limit = Unsigned{} + static_cast<uint32_t>(kNarrowLimit);
  const Unsigned spread = ((asUnsigned<Unsigned>(values) + limit) | ...);
  return asSigned(spread < limit + limit);
}

}  // namespace raster::lanes

// The edge walk of triangles whose corners lie near the screen, in 32-bit
// arithmetic. Within the narrow range every step and every edge value that a
// drawn row uses fits in 32 bits, so these give exactly the values of the
// 64-bit walk (walkEdges), with the divisions done exactly in double instead
// of by 64-bit integers; the rows are handed straight to the caller instead
// of going through the edge tables.
//
// Edge values are carried in unsigned 32-bit numbers, whose sums wrap instead
// of overflowing: a value formed beyond the last row is never used.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/rasterisers_common.h"

namespace raster {

// Corner values (columns, rows, shades) from -16384 to 16383: differences of
// two of them times 65536 stay within 32 bits.
constexpr int32_t kNarrowLimit = 16384;

// True when every value lies in the narrow range.
template <typename... Values>
inline bool allNarrow(Values... values) {
  const uint32_t spread = ((static_cast<uint32_t>(values + kNarrowLimit)) | ...);
  return spread < 2u * kNarrowLimit;
}

// n / d truncated toward zero, for |n| <= 2^31 and 0 < d < 2^22, through
// double: the quotient is within 2^31, where the rounding error of the
// division (at most 2^-22) is smaller than the distance 1 / d from a whole
// number of any quotient that is not one, so truncation gives the exact
// integer quotient.
inline int32_t quotient(int32_t n, int32_t d) {
  return static_cast<int32_t>(static_cast<double>(n) / static_cast<double>(d));
}

// A divisor used for several quotients.
struct Divisor {
  double d;
  explicit Divisor(int32_t divisor) : d(divisor) {}
  int32_t operator()(int32_t n) const { return static_cast<int32_t>(static_cast<double>(n) / d); }
};

// 16.16 of a narrow value, wrapping.
inline uint32_t fixedOf(int32_t value) { return static_cast<uint32_t>(value) << 16; }
// The whole part of a 16.16 value that fits in 32 bits, rounded down.
inline int32_t wholeOf(uint32_t fixed) { return static_cast<int32_t>(fixed) >> 16; }

// The rows of a triangle's corners (ya <= yb <= yc) and the divisors of its
// three edges.
struct NarrowRows {
  int32_t ya, yb, yc;
  Divisor ab, ac, bc;

  explicit NarrowRows(const Corners& k)
      : ya(k.a->screenY),
        yb(k.b->screenY),
        yc(k.c->screenY),
        ab(std::max(yb - ya, 1)),
        ac(std::max(yc - ya, 1)),
        bc(std::max(yc - yb, 1)) {}
};

// The steps of one value along the three edges, as stepOf gives them, except
// for those that no drawn row uses: A to B when B lies less than two rows
// below A, B to C when B and C share a row, A to C when all three do.
struct NarrowSteps {
  uint32_t ab, ac, bc;
};

inline NarrowSteps narrowSteps(const NarrowRows& rows, int32_t va, int32_t vb, int32_t vc) {
  // (va - vb) * 65536 / (ya - yb) is (vb - va) * 65536 / (yb - ya): truncation
  // toward zero does not depend on the signs. Most edges of small triangles
  // span one or two rows, which need no division.
  const auto step = [](int32_t n, int32_t rowsSpanned, const Divisor& d) {
    return static_cast<uint32_t>(rowsSpanned > 2 ? d(n) : rowsSpanned == 2 ? n / 2 : n);
  };
  return {rows.yb - rows.ya > 1 ? step((vb - va) * 65536, rows.yb - rows.ya, rows.ab) : 0u,
          step((vc - va) * 65536, rows.yc - rows.ya, rows.ac),
          step((vc - vb) * 65536, rows.yc - rows.yb, rows.bc)};
}

// longEdgeOnLeft for narrow corners.
inline bool narrowLongEdgeOnLeft(const Corners& k, const NarrowSteps& x) {
  const uint32_t middle =
      fixedOf(k.a->screenX) + static_cast<uint32_t>(k.b->screenY - k.a->screenY) * x.ac;
  return wholeOf(middle) < k.b->screenX;
}

// A triangle over at most two rows draws at most one span: on A's row when A
// and B share it (the long edge at A, the short side at B), otherwise on B's
// row (the long edge, one step from A, at C; the short side at B); the other
// row's span has no width. The corner at the long edge's end of that row:
inline const Corner* longEndOfOnlySpan(const Corners& k) {
  return k.a->screenY == k.b->screenY ? k.a : k.c;
}
inline bool overAtMostTwoRows(const Corners& k) { return k.c->screenY - k.a->screenY <= 1; }

// One value's 16.16 positions on the short side and the long edge of a row.
struct SidePair {
  uint32_t shortSide, longSide;
};

// Walks the rows of a triangle (ya to yc, within the window) as walkEdges
// does, for columns and, with kShades, the corners' shades, calling
// row(y, columns, shades) with the whole parts on each side.
template <bool kShades, typename Row>
inline void walkNarrow(const Corners& k, const NarrowSteps& x, const NarrowSteps& s,
                       RowWindow window, Row row) {
  const int32_t ya = k.a->screenY, yb = k.b->screenY, yc = k.c->screenY;
  // Rows first to last (clipped to the window) of one part: the short side
  // from `shortFrom` (whose row is shortRow) with its steps, the long edge from
  // A. Rows above the window are stepped over in one multiplication.
  const auto part = [&](int32_t first, int32_t last, const Corner* shortFrom, int32_t shortRow,
                        uint32_t shortColumnStep, uint32_t shortShadeStep) {
    first = std::max(first, window.first);
    last = std::min(last, window.last);
    if (first > last) return;
    const auto skipShort = static_cast<uint32_t>(first - shortRow);
    const auto skipLong = static_cast<uint32_t>(first - ya);
    SidePair columns{fixedOf(shortFrom->screenX) + skipShort * shortColumnStep,
                     fixedOf(k.a->screenX) + skipLong * x.ac};
    SidePair shades{0, 0};
    if constexpr (kShades) {
      shades = {fixedOf(shortFrom->shade) + skipShort * shortShadeStep,
                fixedOf(k.a->shade) + skipLong * s.ac};
    }
    for (int32_t y = first; y <= last; ++y) {
      row(y, columns, shades);
      columns.shortSide += shortColumnStep;
      columns.longSide += x.ac;
      if constexpr (kShades) {
        shades.shortSide += shortShadeStep;
        shades.longSide += s.ac;
      }
    }
  };
  // Upper part, rows ya to yb - 1: A to B and A to C.
  part(ya, yb - 1, k.a, ya, x.ab, s.ab);
  // Lower part, rows yb to yc: the short side restarts exactly at B, the long
  // edge goes on.
  part(yb, yc, k.b, yb, x.bc, s.bc);
}

// The spans of a narrow triangle over at most four rows, for columns: the
// values walkNarrow gives at each row, formed in closed form (a side's value
// at a row is its start plus the rows from its start times its step, which
// is what the walk's repeated wrapping sums come to) with the steps'
// divisions by 2 and 3 done by the compiler's constant division, which
// truncates as the double quotient does. Calls span(y, left, right) for each
// row from A's to C's within the window, top to bottom.
inline bool overAtMostFourRows(const Corners& k) { return k.c->screenY - k.a->screenY <= 3; }

template <typename Span>
inline void fewRowSpans(const Corners& k, RowWindow window, Span span) {
  const int32_t ya = k.a->screenY, yb = k.b->screenY, yc = k.c->screenY;
  const int32_t xa = k.a->screenX, xb = k.b->screenX, xc = k.c->screenX;
  // As narrowSteps' step for edges over at most three rows; A to B over one
  // row or none is used only at A, where its step counts for nothing.
  const auto step = [](int32_t n, int32_t rowsSpanned) {
    const int32_t third = n / 3, half = n / 2;
    return static_cast<uint32_t>(rowsSpanned >= 3 ? third : rowsSpanned == 2 ? half : n);
  };
  const uint32_t ab = step((xb - xa) * 65536, yb - ya);
  const uint32_t ac = step((xc - xa) * 65536, yc - ya);
  const uint32_t bc = step((xc - xb) * 65536, yc - yb);
  const uint32_t fa = fixedOf(xa), fb = fixedOf(xb);
  const bool longLeft = wholeOf(fa + static_cast<uint32_t>(yb - ya) * ac) < xb;
  const int32_t first = std::max(ya, window.first), last = std::min(yc, window.last);
  for (int32_t y = first; y <= last; ++y) {
    const auto fromA = static_cast<uint32_t>(y - ya);
    const uint32_t shortSide = y < yb ? fa + fromA * ab : fb + static_cast<uint32_t>(y - yb) * bc;
    const int32_t s = wholeOf(shortSide), l = wholeOf(fa + fromA * ac);
    span(y, longLeft ? l : s, longLeft ? s : l);
  }
}

// The spans of any narrow triangle over two rows or more, for columns, by
// walkNarrow: span(y, left, right) for each row within the window.
template <typename Span>
inline void walkedSpans(const Corners& k, RowWindow window, Span span) {
  const NarrowRows rows(k);
  const NarrowSteps x = narrowSteps(rows, k.a->screenX, k.b->screenX, k.c->screenX);
  const bool longLeft = narrowLongEdgeOnLeft(k, x);
  walkNarrow<false>(k, x, x, window, [&](int32_t row, SidePair columns, SidePair) {
    span(row, wholeOf(longLeft ? columns.longSide : columns.shortSide),
         wholeOf(longLeft ? columns.shortSide : columns.longSide));
  });
}

// Sets count bytes from at to value; short runs without a call.
inline void fillBytes(uint8_t* at, uint8_t value, size_t count) {
  if (count > 16) {
    std::memset(at, value, count);
    return;
  }
  // Two stores from both ends, overlapping in the middle.
  if (count >= 8) {
    const uint64_t pattern = 0x0101010101010101ull * value;
    std::memcpy(at, &pattern, 8);
    std::memcpy(at + count - 8, &pattern, 8);
  } else if (count >= 4) {
    const uint32_t pattern = 0x01010101u * value;
    std::memcpy(at, &pattern, 4);
    std::memcpy(at + count - 4, &pattern, 4);
  } else if (count >= 2) {
    at[0] = at[1] = at[count - 1] = value;
  } else if (count == 1) {
    at[0] = value;
  }
}

// Sets count bytes from at to the high bytes of a 16-bit accumulator that
// starts at `accumulator` and grows by `increment` from byte to byte, wrapping
// as a 16-bit register does: a Gouraud span of one byte per pixel. Long runs
// go sixteen bytes at a time, each lane holding its own pixel's accumulator.
inline void shadeBytes(uint8_t* at, size_t count, uint16_t accumulator, uint16_t increment) {
  size_t i = 0;
#if defined(__SSE2__)
  if (count >= 4 && count < 16) {
    // Runs of 4 to 15 bytes as two overlapping stores of four or eight, one
    // from each end; the bytes stored twice get the same pixel each time.
    const __m128i inc = _mm_set1_epi16(static_cast<int16_t>(increment));
    const __m128i lane = _mm_mullo_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), inc);
    const size_t width = count >= 8 ? 8 : 4;
    const auto tail = static_cast<uint16_t>(accumulator + (count - width) * increment);
    const __m128i head = _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(accumulator)), lane);
    const __m128i end = _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(tail)), lane);
    // Bytes 0 to 7: the run's first pixels; 8 to 15: those from count - width.
    const __m128i pixels = _mm_packus_epi16(_mm_srli_epi16(head, 8), _mm_srli_epi16(end, 8));
    uint8_t bytes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), pixels);
    if (width == 8) {
      std::memcpy(at, bytes, 8);
      std::memcpy(at + count - 8, bytes + 8, 8);
    } else {
      std::memcpy(at, bytes, 4);
      std::memcpy(at + count - 4, bytes + 8, 4);
    }
    return;
  }
  constexpr size_t kLanes = 16;
  if (count >= kLanes) {
    const __m128i inc = _mm_set1_epi16(static_cast<int16_t>(increment));
    const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    // Lanes 0 to 7 and 8 to 15 of the accumulator; products wrap to 16 bits.
    __m128i low = _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(accumulator)),
                                _mm_mullo_epi16(lane, inc));
    __m128i high = _mm_add_epi16(low, _mm_slli_epi16(inc, 3));
    const __m128i stride = _mm_slli_epi16(inc, 4);
    for (; i + kLanes <= count; i += kLanes) {
      const __m128i pixels = _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), pixels);
      low = _mm_add_epi16(low, stride);
      high = _mm_add_epi16(high, stride);
    }
    accumulator = static_cast<uint16_t>(accumulator + i * increment);
  }
#endif
  for (; i < count; ++i) {
    at[i] = static_cast<uint8_t>(accumulator >> 8);
    accumulator = static_cast<uint16_t>(accumulator + increment);
  }
}

}  // namespace raster

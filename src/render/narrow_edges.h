// The edge walk of triangles whose corners lie near the screen, in 32-bit
// arithmetic. Within the narrow range every step and every edge value that a
// drawn row uses fits in 32 bits, so these give exactly the values of the
// 64-bit walk (walkEdges) without its divisions by 64-bit numbers; the rows are
// handed straight to the caller instead of going through the edge tables.
//
// Edge values are carried in unsigned 32-bit numbers, whose sums wrap instead
// of overflowing: a value formed beyond the last row is never used.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// n / d truncated toward zero, for d > 0. Small divisors multiply by a
// rounded-up reciprocal instead of dividing: for every 32-bit magnitude the
// high half of its product with ceil(2^64 / d) is exactly the quotient.
constexpr int32_t kReciprocals = 1024;
struct ReciprocalTable {
  uint64_t of[kReciprocals + 1] = {};
  constexpr ReciprocalTable() {
    for (int32_t d = 2; d <= kReciprocals; ++d) of[d] = UINT64_MAX / static_cast<uint64_t>(d) + 1;
  }
};
inline constexpr ReciprocalTable kReciprocalTable{};

inline int32_t quotient(int32_t n, int32_t d) {
  if (d == 1) return n;
  if (d > kReciprocals) return n / d;
  __extension__ using Wide = unsigned __int128;
  const uint32_t sign = static_cast<uint32_t>(n >> 31);  // all ones when n < 0
  const uint32_t magnitude = (static_cast<uint32_t>(n) ^ sign) - sign;
  const auto q = static_cast<uint32_t>((Wide{magnitude} * kReciprocalTable.of[d]) >> 64);
  return static_cast<int32_t>((q ^ sign) - sign);
}

// 16.16 of a narrow value, wrapping.
inline uint32_t fixedOf(int32_t value) { return static_cast<uint32_t>(value) << 16; }
// The whole part of a 16.16 value that fits in 32 bits, rounded down.
inline int32_t wholeOf(uint32_t fixed) { return static_cast<int32_t>(fixed) >> 16; }

// The steps of one value along the three edges, as stepOf gives them, for
// corners on rows ya <= yb <= yc. A step that no drawn row uses is left 0:
// A to B when the upper part has one row, B to C and A to C when the
// triangle lies on one row.
struct NarrowSteps {
  uint32_t ab, ac, bc;
};

inline NarrowSteps narrowSteps(int32_t va, int32_t vb, int32_t vc, int32_t ya, int32_t yb,
                               int32_t yc) {
  // (va - vb) * 65536 / (ya - yb) is (vb - va) * 65536 / (yb - ya): truncation
  // toward zero does not depend on the signs.
  NarrowSteps s{0, 0, 0};
  if (yb - ya >= 2) s.ab = static_cast<uint32_t>(quotient((vb - va) * 65536, yb - ya));
  if (yc > ya) s.ac = static_cast<uint32_t>(quotient((vc - va) * 65536, yc - ya));
  if (yc > yb) s.bc = static_cast<uint32_t>(quotient((vc - vb) * 65536, yc - yb));
  return s;
}

// longEdgeOnLeft for narrow corners.
inline bool narrowLongEdgeOnLeft(const Corners& k, const NarrowSteps& x) {
  const uint32_t middle =
      fixedOf(k.a->screenX) + static_cast<uint32_t>(k.b->screenY - k.a->screenY) * x.ac;
  return wholeOf(middle) < k.b->screenX;
}

// One value's 16.16 positions on the short side and the long edge of a row.
struct SidePair {
  uint32_t shortSide, longSide;
};

// Walks the screen rows of a triangle (ya to yc, within 0 to ScreenMaxY) as
// walkEdges does, for columns and, with kShades, the corners' shades, calling
// row(y, columns, shades) with the whole parts on each side.
template <bool kShades, typename Row>
inline void walkNarrow(const Corners& k, const NarrowSteps& x, const NarrowSteps& s, Row row) {
  const int32_t ya = k.a->screenY, yb = k.b->screenY, yc = k.c->screenY;
  const int32_t lastRow = ScreenMaxY;
  // Upper part, rows ya to yb - 1: A to B and A to C; rows above the screen
  // are stepped over in one multiplication.
  int32_t first = std::max(ya, 0);
  int32_t last = std::min(yb - 1, lastRow);
  if (first <= last) {
    const auto skip = static_cast<uint32_t>(first - ya);
    SidePair columns{fixedOf(k.a->screenX) + skip * x.ab, fixedOf(k.a->screenX) + skip * x.ac};
    SidePair shades{0, 0};
    if constexpr (kShades)
      shades = {fixedOf(k.a->shade) + skip * s.ab, fixedOf(k.a->shade) + skip * s.ac};
    for (int32_t y = first; y <= last; ++y) {
      row(y, columns, shades);
      columns.shortSide += x.ab;
      columns.longSide += x.ac;
      if constexpr (kShades) {
        shades.shortSide += s.ab;
        shades.longSide += s.ac;
      }
    }
  }
  // Lower part, rows yb to yc: the short side restarts exactly at B, the long
  // edge goes on.
  first = std::max(yb, 0);
  last = std::min(yc, lastRow);
  if (first <= last) {
    const auto skipB = static_cast<uint32_t>(first - yb);
    const auto skipA = static_cast<uint32_t>(first - ya);
    SidePair columns{fixedOf(k.b->screenX) + skipB * x.bc, fixedOf(k.a->screenX) + skipA * x.ac};
    SidePair shades{0, 0};
    if constexpr (kShades) {
      shades = {fixedOf(k.b->shade) + skipB * s.bc, fixedOf(k.a->shade) + skipA * s.ac};
    }
    for (int32_t y = first; y <= last; ++y) {
      row(y, columns, shades);
      columns.shortSide += x.bc;
      columns.longSide += x.ac;
      if constexpr (kShades) {
        shades.shortSide += s.bc;
        shades.longSide += s.ac;
      }
    }
  }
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

}  // namespace raster

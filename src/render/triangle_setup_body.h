// The set-up of triangles in vector lanes, for one width of lanes: included
// by one file for each instruction set, inside the namespace it names
// (TROVAK_LANES_NAMESPACE), with TROVAK_LANES_WIDTH lanes of 32 bits a vector,
// so that each file's code is its own. GCC's vector types: their integer
// operations, and the single-precision division, give the same results on
// every instruction set.
//
// A lane's values are those the one-triangle path forms: markShown's box and
// rejection, sortByRow's order (a corner moves below another only when its
// row is greater), allNarrow's range, and for narrow triangles over at most
// sixteen rows the values the edge walk gives at each row, in closed form (a
// side's start plus the rows from it times its step, which is what the
// walk's wrapping sums come to), with the steps' divisions by 2 and 3 done as
// the shift and the multiplication that truncate alike (thirdOfFixed), those
// by 4 to 15 in double precision (exact, as quotient is); for
// Gouraud spans gouraudSpan's clipping, step (quotientOfSmall) and first
// shade.
//
// Expects <cstdint>, <cstring>, display/video.h, render/flat_batch.h,
// render/gouraud_batch.h, render/narrow_edges.h and render/triangle_setup.h.

namespace raster::TROVAK_LANES_NAMESPACE {

constexpr int kWidth = TROVAK_LANES_WIDTH;
static_assert(setup::kLanes % kWidth == 0);
using setup::Box;
using setup::kRowGroup;
using setup::kRows;

using Lanes = int32_t __attribute__((vector_size(kWidth * sizeof(int32_t))));
using Unsigned = uint32_t __attribute__((vector_size(kWidth * sizeof(uint32_t))));
using Floats = float __attribute__((vector_size(kWidth * sizeof(float))));

[[gnu::always_inline]] inline Lanes load(const int32_t* values) {
  Lanes v;
  std::memcpy(&v, values, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void store(int32_t* values, Lanes v) {
  std::memcpy(values, &v, sizeof v);
}
[[gnu::always_inline]] inline Lanes asSigned(Unsigned v) {
  return __builtin_convertvector(v, Lanes);
}

[[gnu::always_inline]] inline Lanes broadcast(int32_t value) { return Lanes{} + value; }
[[gnu::always_inline]] inline Lanes minOf(Lanes a, Lanes b) { return a < b ? a : b; }
[[gnu::always_inline]] inline Lanes maxOf(Lanes a, Lanes b) { return a > b ? a : b; }

// The 16.16 step of a column or shade difference over a narrow edge of at
// most three rows, as fewRowSpans forms it (wrapping where no row uses it).
[[gnu::always_inline]] inline Unsigned stepOver(Lanes dx, Lanes rows) {
  const Unsigned n = asUnsigned<Unsigned>(dx) << 16;
  // n / 2 truncated toward zero: a negative n is raised by one first.
  const Unsigned half = asUnsigned<Unsigned>(asSigned(n + (n >> 31)) >> 1);
  const Unsigned third = thirdOfFixed<Lanes, Unsigned>(dx);
  return rows >= 3 ? third : rows == 2 ? half : n;
}

// The same over an edge of any number of rows, as narrowSteps forms it: the
// divisions by 4 or more in double precision, exact for 32-bit numbers (see
// quotient).
[[gnu::always_inline]] inline Unsigned stepOverMany(Lanes dx, Lanes rows) {
  // Eight lanes of doubles at a time at most, the widest register.
  constexpr int kPart = kWidth < 8 ? kWidth : 8;
  using Part = int32_t __attribute__((vector_size(kPart * sizeof(int32_t))));
  using Doubles = double __attribute__((vector_size(kPart * sizeof(double))));
  int32_t n[kWidth], d[kWidth], quotients[kWidth];
  store(n, asSigned(asUnsigned<Unsigned>(dx) << 16));
  store(d, rows >= 4 ? rows : Lanes{} + 1);
  for (int at = 0; at < kWidth; at += kPart) {
    Part pn, pd;
    std::memcpy(&pn, n + at, sizeof pn);
    std::memcpy(&pd, d + at, sizeof pd);
    const Part q = __builtin_convertvector(
        __builtin_convertvector(pn, Doubles) / __builtin_convertvector(pd, Doubles), Part);
    std::memcpy(quotients + at, &q, sizeof q);
  }
  return rows >= 4 ? asUnsigned<Unsigned>(load(quotients)) : stepOver(dx, rows);
}

// The rows to set up for the lanes' triangles: kRowGroup for each group of
// rows begun, in each lane and the most of the lanes set in mask (none when
// no lane is set: then no row is written).
[[gnu::always_inline]] inline int rowsToSetUp(Lanes height, Lanes mask, int32_t* rows) {
  static_assert(kRowGroup == 4);
  const Lanes each = ((height >> 2) + 1) * kRowGroup;
  store(rows, each);
  const Lanes needed = mask & each;
  int32_t most = 0;
  for (int i = 0; i < kWidth; ++i) most = needed[i] > most ? needed[i] : most;
  return most;
}

// A corner in each lane: its column, row and (for Gouraud triangles) shade.
struct CornerLanes {
  Lanes x, y, s;
};

// The union of the boxes marked in each lane.
struct BoxLanes {
  Lanes x0 = broadcast(INT32_MAX), y0 = broadcast(INT32_MAX);
  Lanes x1 = broadcast(INT32_MIN), y1 = broadcast(INT32_MIN);

  // The union of all lanes' boxes.
  Box whole() const {
    Box box;
    for (int i = 0; i < kWidth; ++i) {
      box.x0 = x0[i] < box.x0 ? x0[i] : box.x0;
      box.y0 = y0[i] < box.y0 ? y0[i] : box.y0;
      box.x1 = x1[i] > box.x1 ? x1[i] : box.x1;
      box.y1 = y1[i] > box.y1 ? y1[i] : box.y1;
    }
    return box;
  }
};

// markShown's rejection for the lanes' triangles: all lanes set where the
// triangle is not rejected; their marked boxes go into box.
[[gnu::always_inline]] inline Lanes shownAndMarked(const CornerLanes& a, const CornerLanes& b,
                                                   const CornerLanes& c, int32_t maxX, int32_t maxY,
                                                   BoxLanes& box) {
  const Lanes zero{};
  const Lanes screenX = broadcast(maxX), screenY = broadcast(maxY);
  const Lanes x0 = minOf(minOf(a.x, b.x), c.x), y0 = minOf(minOf(a.y, b.y), c.y);
  const Lanes x1 = maxOf(maxOf(a.x, b.x), c.x), y1 = maxOf(maxOf(a.y, b.y), c.y);
  const Lanes shown = ~((x0 > screenX) | (y0 > screenY) | (x1 < zero) | (y1 < zero));
  const Lanes left = maxOf(x0, zero), top = maxOf(y0, zero);
  const Lanes right = minOf(x1, screenX), bottom = minOf(y1, screenY);
  // markDrawn ignores a box whose ends cross.
  const Lanes marked = shown & (left <= right) & (top <= bottom);
  box.x0 = minOf(box.x0, marked ? left : broadcast(INT32_MAX));
  box.y0 = minOf(box.y0, marked ? top : broadcast(INT32_MAX));
  box.x1 = maxOf(box.x1, marked ? right : broadcast(INT32_MIN));
  box.y1 = maxOf(box.y1, marked ? bottom : broadcast(INT32_MIN));
  return shown;
}

// The corners top to bottom, as sortByRow's three exchanges: a corner moves
// below another only when its row is greater.
[[gnu::always_inline]] inline void sortByRow(CornerLanes& a, CornerLanes& b, CornerLanes& c) {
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
[[gnu::always_inline]] inline Lanes narrowLanes(Values... values) {
  const Unsigned limit = Unsigned{} + static_cast<uint32_t>(kNarrowLimit);
  const Unsigned spread = ((asUnsigned<Unsigned>(values) + limit) | ...);
  return asSigned(spread < limit + limit);
}

// kInclusive: spans of columns left to right inclusive (the kit's draw
// page), otherwise left to right - 1 (the FrameBuffer).
// The lanes' corners from their packed columns (low 16 bits) and rows (high).
[[gnu::always_inline]] inline CornerLanes unpacked(const uint32_t* corners) {
  Unsigned packed;
  std::memcpy(&packed, corners, sizeof packed);
  const Lanes x = asSigned(packed << 16) >> 16, y = asSigned(packed) >> 16;
  return {x, y, Lanes{}};
}

template <bool kInclusive>
void flatLanes(const uint32_t* const* corners, int32_t maxX, int32_t maxY, uint32_t pitch, int at,
               setup::FlatSetUp& out, BoxLanes& box) {
  CornerLanes a = unpacked(corners[0] + at), b = unpacked(corners[1] + at),
              c = unpacked(corners[2] + at);
  const Lanes zero{};
  const Lanes screenX = broadcast(maxX), screenY = broadcast(maxY);
  const Lanes shown = shownAndMarked(a, b, c, maxX, maxY, box);
  store(out.shown + at, shown);
  sortByRow(a, b, c);
  const Lanes ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
  // Narrow corners over at most sixteen rows, set up and written four rows
  // at a time.
  const Lanes height = cy - ay;
  const Lanes fast = shown & narrowLanes(ax, ay, bx, by, cx, cy) & (height <= broadcast(kRows - 1));
  store(out.fast + at, fast);
  const int rows = rowsToSetUp(height, fast, out.rows + at);

  // The walk's values in closed form.
  const Lanes fromAToB = by - ay;
  Unsigned ab = stepOver(bx - ax, fromAToB);
  Unsigned ac = stepOver(cx - ax, height);
  Unsigned bc = stepOver(cx - bx, cy - by);
  if (rows > kRowGroup) {
    ab = stepOverMany(bx - ax, fromAToB);
    ac = stepOverMany(cx - ax, height);
    bc = stepOverMany(cx - bx, cy - by);
  }
  const Unsigned fa = asUnsigned<Unsigned>(ax) << 16, fb = asUnsigned<Unsigned>(bx) << 16;
  const Lanes longLeft = (asSigned(fa + asUnsigned<Unsigned>(fromAToB) * ac) >> 16) < bx;
  Unsigned longSide = fa, upperSide = fa;
  for (int k = 0; k < rows; ++k) {
    const Lanes rowsDown = broadcast(k);
    const Unsigned lowerSide = fb + asUnsigned<Unsigned>(rowsDown - fromAToB) * bc;
    const Lanes s = asSigned(rowsDown < fromAToB ? upperSide : lowerSide) >> 16;
    const Lanes g = asSigned(longSide) >> 16;
    const Lanes spanLeft = maxOf(longLeft ? g : s, zero);
    const Lanes spanRight = minOf(longLeft ? s : g, screenX);
    const Lanes width = spanRight - spanLeft;
    const Lanes y = ay + rowsDown;
    const Lanes drawn = fast & (rowsDown <= height) & (y >= zero) & (y <= screenY) & (width > zero);
    store(out.row[k] + at, drawn ? y : zero);
    store(out.left[k] + at, drawn ? spanLeft : zero);
    store(out.bytes[k] + at, drawn ? (kInclusive ? width + 1 : width) : zero);
    const Unsigned start = asUnsigned<Unsigned>(drawn) &
                           (asUnsigned<Unsigned>(y) * pitch + asUnsigned<Unsigned>(spanLeft));
    std::memcpy(out.start[k] + at, &start, sizeof start);
    longSide += ac;
    upperSide += ab;
  }
}

// kInclusive: spans of columns left to right inclusive (the kit's draw page
// of one byte a pixel), otherwise left to right - 1 (the FrameBuffer, where a
// single pixel at a span's start takes no step).
// kPixels: the second and third pixels wanted (not by writeGouraud's masked
// stores, which build every pixel from the accumulator).
template <bool kInclusive, bool kPixels>
void gouraudLanes(const int32_t* const* corners, int32_t maxX, int32_t maxY, uint32_t pitch, int at,
                  setup::GouraudSetUp& out, BoxLanes& box) {
  CornerLanes a{load(corners[0] + at), load(corners[1] + at), load(corners[2] + at)};
  CornerLanes b{load(corners[3] + at), load(corners[4] + at), load(corners[5] + at)};
  CornerLanes c{load(corners[6] + at), load(corners[7] + at), load(corners[8] + at)};
  const Lanes zero{}, one = broadcast(1), two = broadcast(2);
  const Lanes screenX = broadcast(maxX), screenY = broadcast(maxY);
  const Lanes shown = shownAndMarked(a, b, c, maxX, maxY, box);
  store(out.shown + at, shown);
  sortByRow(a, b, c);
  // Narrow corners over at most sixteen rows, set up and written four rows
  // at a time.
  const Lanes height = c.y - a.y;
  const Lanes fast = shown & narrowLanes(a.x, a.y, b.x, b.y, c.x, c.y, a.s, b.s, c.s) &
                     (height <= broadcast(kRows - 1));
  store(out.fast + at, fast);
  const int rows = rowsToSetUp(height, fast, out.rows + at);

  const Lanes fromAToB = b.y - a.y, fromBToC = c.y - b.y;
  Unsigned xab = stepOver(b.x - a.x, fromAToB), sab = stepOver(b.s - a.s, fromAToB);
  Unsigned xac = stepOver(c.x - a.x, height), sac = stepOver(c.s - a.s, height);
  Unsigned xbc = stepOver(c.x - b.x, fromBToC), sbc = stepOver(c.s - b.s, fromBToC);
  if (rows > kRowGroup) {
    xab = stepOverMany(b.x - a.x, fromAToB);
    sab = stepOverMany(b.s - a.s, fromAToB);
    xac = stepOverMany(c.x - a.x, height);
    sac = stepOverMany(c.s - a.s, height);
    xbc = stepOverMany(c.x - b.x, fromBToC);
    sbc = stepOverMany(c.s - b.s, fromBToC);
  }
  const Unsigned xa = asUnsigned<Unsigned>(a.x) << 16, xb = asUnsigned<Unsigned>(b.x) << 16;
  const Unsigned sa = asUnsigned<Unsigned>(a.s) << 16, sb = asUnsigned<Unsigned>(b.s) << 16;
  const Lanes longLeft = (asSigned(xa + asUnsigned<Unsigned>(fromAToB) * xac) >> 16) < b.x;
  Unsigned longColumn = xa, upperColumn = xa, longShade = sa, upperShade = sa;
  for (int k = 0; k < rows; ++k) {
    const Lanes rowsDown = broadcast(k);
    const Lanes upper = rowsDown < fromAToB;
    const Unsigned belowB = asUnsigned<Unsigned>(rowsDown - fromAToB);
    const Lanes shortColumn = asSigned(upper ? upperColumn : xb + belowB * xbc) >> 16;
    const Lanes shortShade = asSigned(upper ? upperShade : sb + belowB * sbc) >> 16;
    const Lanes column = asSigned(longColumn) >> 16, shade = asSigned(longShade) >> 16;
    const Lanes left = longLeft ? column : shortColumn;
    const Lanes right = longLeft ? shortColumn : column;
    const Lanes leftShade = longLeft ? shade : shortShade;
    const Lanes rightShade = longLeft ? shortShade : shade;
    // gouraudSpan: the span within the screen, its shade from where it
    // crosses the left edge.
    const Lanes width = right - left;
    const Lanes skipped = left < zero ? -left : zero;
    const Lanes onScreen = minOf(right, screenX) - (left + skipped);
    const Lanes y = a.y + rowsDown;
    const Lanes drawn = fast & (rowsDown <= height) & (y >= zero) & (y <= screenY) &
                        (width > zero) & (onScreen > zero);
    // The shades' difference times 256 is within 2^24.
    const Lanes step =
        quotientOfSmall<Floats>(drawn ? (rightShade - leftShade) * 256 : zero, drawn ? width : one);
    const Lanes stepped = kInclusive ? drawn : (onScreen > one) | (skipped > zero);
    const Lanes increment = (stepped ? step : zero) & 0xFFFF;
    const Lanes accumulator =
        asSigned(asUnsigned<Unsigned>(leftShade) * 256u +
                 asUnsigned<Unsigned>(skipped) * asUnsigned<Unsigned>(increment)) &
        0xFFFF;
    const Lanes bytes = kInclusive ? onScreen + 1 : onScreen;
    const Lanes last = maxOf(bytes - 1, zero);
    const auto pixelAt = [&](Lanes index) {
      return ((accumulator + minOf(index, last) * increment) & 0xFFFF) >> 8;
    };
    store(out.row[k] + at, drawn ? y : zero);
    store(out.left[k] + at, drawn ? left + skipped : zero);
    store(out.bytes[k] + at, drawn ? bytes : zero);
    store(out.accumulator[k] + at, accumulator);
    store(out.increment[k] + at, increment);
    if constexpr (kPixels) {
      store(out.second[k] + at, pixelAt(one));
      store(out.third[k] + at, pixelAt(two));
    }
    const Unsigned start = asUnsigned<Unsigned>(drawn) &
                           (asUnsigned<Unsigned>(y) * pitch + asUnsigned<Unsigned>(left + skipped));
    std::memcpy(out.start[k] + at, &start, sizeof start);
    longColumn += xac;
    upperColumn += xab;
    longShade += sac;
    upperShade += sab;
  }
}

void flat(const uint32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
          uint32_t pitch, setup::FlatSetUp& out) {
  BoxLanes box;
  for (int at = 0; at < count; at += kWidth) {
    if (inclusive) {
      flatLanes<true>(corners, maxX, maxY, pitch, at, out, box);
    } else {
      flatLanes<false>(corners, maxX, maxY, pitch, at, out, box);
    }
  }
  out.box = box.whole();
}

#if TROVAK_LANES_WIDTH == 16 && defined(__AVX512BW__) && defined(__AVX512VL__)
// Each row's bytes as one store masked to its width (none for a row without
// bytes), up to 32; wider rows through memset. Four rows at a time without a
// branch on which have bytes: tiny triangles' rows with and without bytes
// come in no pattern a branch could learn.
void writeFlat(const setup::FlatSetUp& s, const int32_t* colours, int count, uint8_t* base,
               setup::OtherTriangle other, void* context) {
  for (int i = 0; i < count; ++i) {
    if (s.fast[i] == 0) {
      if (s.shown[i] != 0) other(context, i);
      continue;
    }
    const auto low = static_cast<uint8_t>(colours[i] & 0xFF);
    const __m256i fill = _mm256_set1_epi8(static_cast<char>(low));
    const auto writeRow = [&](int k) {
      const int32_t bytes = s.bytes[k][i];
      uint8_t* at = base + s.start[k][i];
      if (bytes <= 32) {
        const uint64_t ones = (uint64_t{1} << (bytes > 0 ? bytes : 0)) - 1;
        _mm256_mask_storeu_epi8(at, static_cast<__mmask32>(ones), fill);
      } else {
        std::memset(at, low, static_cast<size_t>(bytes));
      }
    };
    for (int group = 0; group < s.rows[i]; group += setup::kRowGroup) {
      for (int k = group; k < group + setup::kRowGroup; ++k) writeRow(k);
    }
  }
}

// Each row's shades as one store masked to its width (none for a row without
// bytes), 32 at a time: the high bytes of the 16-bit accumulator stepped by
// the increment from byte to byte, wrapping, built in 32 lanes of 16 bits
// (the same bytes shadeBytes writes, and the second and third the lanes
// give). Four rows at a time without a branch on which have bytes.
void writeGouraud(const setup::GouraudSetUp& s, int count, uint8_t* base,
                  setup::OtherTriangle other, void* context) {
  const __m512i index = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                         16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  for (int i = 0; i < count; ++i) {
    if (s.fast[i] == 0) {
      if (s.shown[i] != 0) other(context, i);
      continue;
    }
    // The high bytes of the lanes' shades (every lane kept, not merged).
    const auto pixelsOf = [](__m512i shades) {
      return _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, _mm512_srli_epi16(shades, 8));
    };
    const auto writeRow = [&](int k) {
      int32_t bytes = s.bytes[k][i];
      uint8_t* at = base + s.start[k][i];
      const __m512i increment = _mm512_set1_epi16(static_cast<int16_t>(s.increment[k][i]));
      __m512i shades =
          _mm512_add_epi16(_mm512_set1_epi16(static_cast<int16_t>(s.accumulator[k][i])),
                           _mm512_mullo_epi16(index, increment));
      // Wider rows 32 bytes at a time, each lane 32 increments further on.
      for (; bytes > 32; bytes -= 32, at += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), pixelsOf(shades));
        shades = _mm512_add_epi16(shades, _mm512_slli_epi16(increment, 5));
      }
      const uint64_t ones = (uint64_t{1} << (bytes > 0 ? bytes : 0)) - 1;
      _mm256_mask_storeu_epi8(at, static_cast<__mmask32>(ones), pixelsOf(shades));
    };
    for (int group = 0; group < s.rows[i]; group += setup::kRowGroup) {
      for (int k = group; k < group + setup::kRowGroup; ++k) writeRow(k);
    }
  }
}
#endif

void gouraud(const int32_t* const* corners, int count, int32_t maxX, int32_t maxY, bool inclusive,
             uint32_t pitch, setup::GouraudSetUp& out) {
  BoxLanes box;
  // writeGouraud is used where this width has it and a pitch is given.
#if TROVAK_LANES_WIDTH == 16 && defined(__AVX512BW__) && defined(__AVX512VL__)
  const bool pixels = pitch == 0;
#else
  const bool pixels = true;
#endif
  for (int at = 0; at < count; at += kWidth) {
    if (inclusive) {
      if (pixels) {
        gouraudLanes<true, true>(corners, maxX, maxY, pitch, at, out, box);
      } else {
        gouraudLanes<true, false>(corners, maxX, maxY, pitch, at, out, box);
      }
    } else if (pixels) {
      gouraudLanes<false, true>(corners, maxX, maxY, pitch, at, out, box);
    } else {
      gouraudLanes<false, false>(corners, maxX, maxY, pitch, at, out, box);
    }
  }
  out.box = box.whole();
}

}  // namespace raster::TROVAK_LANES_NAMESPACE

// The set-up of eight Gouraud triangles at once in vector lanes, then their
// spans written in order.
//
// A lane's values are those the one-triangle path forms: markShown's box and
// rejection, sortByRow's order, allNarrow's range of columns, rows and
// shades, the values the narrow walk gives at each row (formed in closed
// form, a side's start plus the rows from it times its step, which is what
// the walk's wrapping sums come to; the steps over at most three rows are
// those of narrowSteps, the divisions by 2 and 3 done as in FlatBatch), and
// each span's clipping, step and first shade as gouraudSpan forms them.
#include "render/gouraud_batch.h"

#include "display/video.h"
#include "render/narrow_edges.h"
#include "render/triangle_lanes.h"

namespace raster {

namespace {

using namespace lanes;

constexpr int kLanes = GouraudBatch::kLanes;
static_assert(kLanes % kWidth == 0);

using Floats = float __attribute__((vector_size(kWidth * sizeof(float))));

// What the lanes give for each triangle: whether it is marked and drawn at
// all, whether its spans were set up here, and for each of its rows from A's
// the row, the first column, the number of bytes (none for a row off the
// screen, below C or of no width), the 16-bit accumulator and its increment,
// and the pixels at the second and third of the span's bytes (or its last,
// when it is shorter).
struct SetUp {
  int32_t shown[kLanes];
  int32_t fast[kLanes];
  int32_t row[kRows][kLanes];
  int32_t left[kRows][kLanes];
  int32_t bytes[kRows][kLanes];
  int32_t accumulator[kRows][kLanes];
  int32_t increment[kRows][kLanes];
  int32_t second[kRows][kLanes];
  int32_t third[kRows][kLanes];
  Box box;  // the union of the marked boxes
};

// kInclusive: spans of columns left to right inclusive (the kit's draw page
// of one byte a pixel), otherwise left to right - 1 (the FrameBuffer, where a
// single pixel at a span's start takes no step).
template <bool kInclusive>
void setUp(const int32_t* const* corners, int32_t maxX, int32_t maxY, int at, SetUp& out) {
  CornerLanes a{load(corners[0] + at), load(corners[1] + at), load(corners[2] + at)};
  CornerLanes b{load(corners[3] + at), load(corners[4] + at), load(corners[5] + at)};
  CornerLanes c{load(corners[6] + at), load(corners[7] + at), load(corners[8] + at)};
  const Lanes zero{}, one = broadcast(1), two = broadcast(2);
  const Lanes screenX = broadcast(maxX), screenY = broadcast(maxY);
  const Lanes shown = shownAndMarked(a, b, c, maxX, maxY, out.box);
  store(out.shown + at, shown);
  sortByRow(a, b, c);
  // Narrow corners over at most four rows.
  const Lanes height = c.y - a.y;
  const Lanes fast = shown & narrowLanes(a.x, a.y, b.x, b.y, c.x, c.y, a.s, b.s, c.s) &
                     (height <= broadcast(kRows - 1));
  store(out.fast + at, fast);

  const Lanes fromAToB = b.y - a.y, fromBToC = c.y - b.y;
  const Unsigned xab = stepOver(b.x - a.x, fromAToB), sab = stepOver(b.s - a.s, fromAToB);
  const Unsigned xac = stepOver(c.x - a.x, height), sac = stepOver(c.s - a.s, height);
  const Unsigned xbc = stepOver(c.x - b.x, fromBToC), sbc = stepOver(c.s - b.s, fromBToC);
  const Unsigned xa = asUnsigned<Unsigned>(a.x) << 16, xb = asUnsigned<Unsigned>(b.x) << 16;
  const Unsigned sa = asUnsigned<Unsigned>(a.s) << 16, sb = asUnsigned<Unsigned>(b.s) << 16;
  const Lanes longLeft = (asSigned(xa + asUnsigned<Unsigned>(fromAToB) * xac) >> 16) < b.x;
  Unsigned longColumn = xa, upperColumn = xa, longShade = sa, upperShade = sa;
  for (int k = 0; k < kRows; ++k) {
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
    store(out.second[k] + at, pixelAt(one));
    store(out.third[k] + at, pixelAt(two));
    longColumn += xac;
    upperColumn += xab;
    longShade += sac;
    upperShade += sab;
  }
}

Triangle triangleAt(const int32_t* const* corners, int i) {
  const auto corner = [&](int c) {
    return Corner{static_cast<int16_t>(corners[3 * c][i]),
                  static_cast<int16_t>(corners[3 * c + 1][i]),
                  static_cast<int16_t>(corners[3 * c + 2][i]), 0, 0};
  };
  return {corner(0), corner(1), corner(2)};
}

// Writes the spans the lanes set up, and takes the other triangles through
// gouraudShown, in their order. rowStart(y) is the first byte of row y.
template <typename RowStart>
void writeBytes(const SetUp& s, const int32_t* const* corners, int count, RowStart rowStart) {
  uint8_t scratch = 0;
  for (int i = 0; i < count; ++i) {
    if (s.shown[i] == 0) continue;
    if (s.fast[i] == 0) {
      gouraudShown(triangleAt(corners, i), screenWindow(), Display.EdgeTables);
      continue;
    }
    for (int k = 0; k < kRows; ++k) {
      const int32_t bytes = s.bytes[k][i];
      uint8_t* start = rowStart(s.row[k][i]) + s.left[k][i];
      const auto accumulator = static_cast<uint16_t>(s.accumulator[k][i]);
      if (bytes <= 3) {
        // Up to three bytes (or none, into scratch) as three stores without
        // a branch on the width, the last first: a shorter span's stores
        // beyond its end fall on its last byte, then its own pixel.
        uint8_t* at = bytes > 0 ? start : &scratch;
        const int32_t last = bytes > 0 ? bytes - 1 : 0;
        at[last < 2 ? last : 2] = static_cast<uint8_t>(s.third[k][i]);
        at[last < 1 ? last : 1] = static_cast<uint8_t>(s.second[k][i]);
        at[0] = static_cast<uint8_t>(accumulator >> 8);
      } else {
        shadeBytes(start, static_cast<size_t>(bytes), accumulator,
                   static_cast<uint16_t>(s.increment[k][i]));
      }
    }
  }
}

}  // namespace

void GouraudBatch::drawHeld() {
  // Lanes beyond the triangles held hold one left of the screen: rejected.
  for (int i = count_; i < kLanes; ++i) {
    ax_[i] = ay_[i] = bx_[i] = by_[i] = cx_[i] = cy_[i] = -1;
    as_[i] = bs_[i] = cs_[i] = 0;
  }
  const int count = count_;
  count_ = 0;
  const int32_t* corners[9] = {ax_, ay_, as_, bx_, by_, bs_, cx_, cy_, cs_};
  const int32_t maxX = Display.ScreenMaxX, maxY = Display.ScreenMaxY;
  const bool vga = Display.VideoMode == kModeVga;
  const KitPage page;
  const bool pageBytes = !vga && page.base != nullptr && page.bytesPerPixel == 1;
  SetUp s;
  for (int at = 0; at < count; at += kWidth) {
    if (pageBytes) {
      setUp<true>(corners, maxX, maxY, at, s);
    } else {
      setUp<false>(corners, maxX, maxY, at, s);
    }
  }
  s.box.mark();
  // Nowhere to draw in mode 0x13 before the FrameBuffer exists, nor without
  // the edge tables (as gouraudShown finds).
  if ((vga && Display.FrameBuffer == nullptr) || Display.EdgeTables[0] == nullptr ||
      Display.EdgeTables[1] == nullptr || Display.EdgeTables[2] == nullptr ||
      Display.EdgeTables[3] == nullptr) {
    return;
  }
  if (vga) {
    uint8_t* const frame = Display.FrameBuffer;
    const uint16_t* const rowOffsets = Display.RowOffsets;
    writeBytes(s, corners, count, [&](int32_t y) { return frame + rowOffsets[y]; });
  } else if (pageBytes) {
    writeBytes(s, corners, count, [&](int32_t y) { return page.row(y); });
  } else {
    // Pixels of several bytes, or the kit's calls: each triangle through
    // gouraudShown.
    for (int i = 0; i < count; ++i) {
      if (s.shown[i] != 0) gouraudShown(triangleAt(corners, i), screenWindow(), Display.EdgeTables);
    }
  }
}

}  // namespace raster

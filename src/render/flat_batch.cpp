// The set-up of eight flat triangles at once in vector lanes (GCC's vector
// types, which every instruction set the program is built for runs with the
// same integer results), then their spans written in order.
//
// A lane's values are those the one-triangle path forms: markShown's box
// and rejection, sortByRow's order (a corner moves below another only when
// its row is greater), allNarrow's range, and fewRowSpans' closed form of
// each row's span ends, with the divisions by 2 and 3 of its steps done as
// the shift and the multiplication that truncate alike (thirdOfFixed).
#include "render/flat_batch.h"

#include "display/video.h"
#include "render/narrow_edges.h"
#include "render/triangle_lanes.h"

namespace raster {

namespace {

using namespace lanes;

constexpr int kLanes = FlatBatch::kLanes;
static_assert(kLanes % kWidth == 0);

// What the lanes give for each triangle: whether it is marked and drawn at
// all, whether its spans were set up here, and for each of its rows from A's
// the row, the first column and the number of bytes (none for a row off the
// screen, below C or of no width).
struct SetUp {
  int32_t shown[kLanes];
  int32_t fast[kLanes];
  int32_t row[kRows][kLanes];
  int32_t left[kRows][kLanes];
  int32_t bytes[kRows][kLanes];
  Box box;  // the union of the marked boxes
};

// kInclusive: spans of columns left to right inclusive (the kit's draw
// page), otherwise left to right - 1 (the FrameBuffer).
template <bool kInclusive>
void setUp(const int32_t* axs, const int32_t* ays, const int32_t* bxs, const int32_t* bys,
           const int32_t* cxs, const int32_t* cys, int32_t maxX, int32_t maxY, int at, SetUp& out) {
  CornerLanes a{load(axs + at), load(ays + at), {}}, b{load(bxs + at), load(bys + at), {}},
      c{load(cxs + at), load(cys + at), {}};
  const Lanes zero{};
  const Lanes screenX = broadcast(maxX), screenY = broadcast(maxY);
  const Lanes shown = shownAndMarked(a, b, c, maxX, maxY, out.box);
  store(out.shown + at, shown);
  sortByRow(a, b, c);
  const Lanes ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
  // Narrow corners over at most four rows.
  const Lanes height = cy - ay;
  const Lanes fast = shown & narrowLanes(ax, ay, bx, by, cx, cy) & (height <= broadcast(kRows - 1));
  store(out.fast + at, fast);

  // fewRowSpans' closed form.
  const Lanes fromAToB = by - ay;
  const Unsigned ab = stepOver(bx - ax, fromAToB);
  const Unsigned ac = stepOver(cx - ax, height);
  const Unsigned bc = stepOver(cx - bx, cy - by);
  const Unsigned fa = asUnsigned<Unsigned>(ax) << 16, fb = asUnsigned<Unsigned>(bx) << 16;
  const Lanes longLeft = (asSigned(fa + asUnsigned<Unsigned>(fromAToB) * ac) >> 16) < bx;
  Unsigned longSide = fa, upperSide = fa;
  for (int k = 0; k < kRows; ++k) {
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
    longSide += ac;
    upperSide += ab;
  }
}

// Writes the spans the lanes set up, and takes the other triangles through
// flatShown, in their order. rowStart(y) is the first byte of row y.
template <typename RowStart>
void writeBytes(const SetUp& s, const int32_t* const* corners, const int16_t* colours, int count,
                RowStart rowStart) {
  uint8_t scratch = 0;
  for (int i = 0; i < count; ++i) {
    if (s.shown[i] == 0) continue;
    if (s.fast[i] == 0) {
      const auto corner = [&](int c) {
        return Corner{static_cast<int16_t>(corners[2 * c][i]),
                      static_cast<int16_t>(corners[2 * c + 1][i]), 0, 0, 0};
      };
      flatShown({corner(0), corner(1), corner(2)}, colours[i], screenWindow(), Display.EdgeTables);
      continue;
    }
    const auto low = static_cast<uint8_t>(colours[i] & 0xFF);
    for (int k = 0; k < kRows; ++k) {
      const int32_t bytes = s.bytes[k][i];
      // Up to three bytes (or none, into scratch) as three stores without a
      // branch on the width.
      uint8_t* start = rowStart(s.row[k][i]) + s.left[k][i];
      uint8_t* at = bytes > 0 ? start : &scratch;
      if (bytes <= 3) {
        const int32_t last = bytes > 0 ? bytes - 1 : 0;
        at[0] = low;
        at[last >> 1] = low;
        at[last] = low;
      } else {
        fillBytes(at, low, static_cast<size_t>(bytes));
      }
    }
  }
}

}  // namespace

void FlatBatch::drawHeld() {
  // Lanes beyond the triangles held hold one left of the screen: rejected.
  for (int i = count_; i < kLanes; ++i) {
    ax_[i] = ay_[i] = bx_[i] = by_[i] = cx_[i] = cy_[i] = -1;
    colour_[i] = 0;
  }
  const int count = count_;
  count_ = 0;
  const int32_t maxX = Display.ScreenMaxX, maxY = Display.ScreenMaxY;
  const bool vga = Display.VideoMode == kModeVga;
  const KitPage page;
  const bool pageBytes = !vga && page.base != nullptr && page.bytesPerPixel == 1;
  SetUp s;
  for (int at = 0; at < count; at += kWidth) {
    if (pageBytes) {
      setUp<true>(ax_, ay_, bx_, by_, cx_, cy_, maxX, maxY, at, s);
    } else {
      setUp<false>(ax_, ay_, bx_, by_, cx_, cy_, maxX, maxY, at, s);
    }
  }
  s.box.mark();
  // Nowhere to draw in mode 0x13 before the FrameBuffer exists, nor without
  // the edge tables (as flatShown finds).
  if ((vga && Display.FrameBuffer == nullptr) || Display.EdgeTables[0] == nullptr ||
      Display.EdgeTables[1] == nullptr) {
    return;
  }
  const int32_t* corners[6] = {ax_, ay_, bx_, by_, cx_, cy_};
  if (vga) {
    uint8_t* const frame = Display.FrameBuffer;
    const uint16_t* const rowOffsets = Display.RowOffsets;
    writeBytes(s, corners, colour_, count, [&](int32_t y) { return frame + rowOffsets[y]; });
  } else if (pageBytes) {
    writeBytes(s, corners, colour_, count, [&](int32_t y) { return page.row(y); });
  } else {
    // Pixels of several bytes, or the kit's calls: the lanes' corners, each
    // triangle through flatShown.
    for (int i = 0; i < count; ++i) {
      if (s.shown[i] == 0) continue;
      flatShown({{static_cast<int16_t>(ax_[i]), static_cast<int16_t>(ay_[i]), 0, 0, 0},
                 {static_cast<int16_t>(bx_[i]), static_cast<int16_t>(by_[i]), 0, 0, 0},
                 {static_cast<int16_t>(cx_[i]), static_cast<int16_t>(cy_[i]), 0, 0, 0}},
                colour_[i], screenWindow(), Display.EdgeTables);
    }
  }
}

}  // namespace raster

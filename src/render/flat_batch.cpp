// Flat triangles held sixteen at a time: set up in lanes (triangle_setup.h),
// then their spans written one triangle after another in the order they came.
#include "render/flat_batch.h"

#include <cstdint>

#include "display/video.h"
#include "render/narrow_edges.h"
#include "render/triangle_setup.h"

namespace raster {

namespace {

using setup::FlatSetUp;

constexpr int kLanes = FlatBatch::kLanes;
static_assert(kLanes == setup::kLanes);

// flatShown of the triangle in lane i of the packed corners.
void flatShownOf(const uint32_t* const* corners, const int32_t* colours, int i, RowWindow window,
                 int32_t* const* tables) {
  const auto corner = [&](int c) {
    return Corner{columnOf(corners[c][i]), rowOf(corners[c][i]), 0, 0, 0};
  };
  flatShown({corner(0), corner(1), corner(2)}, static_cast<int16_t>(colours[i]), window, tables);
}

// Writes the spans the lanes set up, and takes the other triangles through
// flatShown, in their order; kBanded: only the rows of the window.
// spanStart(k, i) is the first byte of triangle i's span in its row k.
template <bool kBanded, typename SpanStart>
void writeBytes(const FlatSetUp& s, const uint32_t* const* corners, const int32_t* colours,
                int count, RowWindow window, int32_t* const* tables, SpanStart spanStart) {
  uint8_t scratch = 0;
  for (int i = 0; i < count; ++i) {
    if (s.shown[i] == 0) continue;
    if (s.fast[i] == 0) {
      flatShownOf(corners, colours, i, window, tables);
      continue;
    }
    const auto low = static_cast<uint8_t>(colours[i] & 0xFF);
    const auto writeRow = [&](int k) {
      if constexpr (kBanded) {
        if (s.row[k][i] < window.first || s.row[k][i] > window.last) return;
      }
      const int32_t bytes = s.bytes[k][i];
      // Up to three bytes (or none, into scratch) as three stores without a
      // branch on the width, nor on whether there are any: rows without bytes
      // are frequent and come in no pattern a branch could learn. (A row
      // without bytes starts at a byte of the screen all the same.)
      const uintptr_t drawn = 0 - static_cast<uintptr_t>(bytes > 0);
      uint8_t* at =
          reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(spanStart(k, i)) & drawn) |
                                     (reinterpret_cast<uintptr_t>(&scratch) & ~drawn));
      if (bytes <= 3) {
        const int32_t last = bytes > 0 ? bytes - 1 : 0;
        at[0] = low;
        at[last >> 1] = low;
        at[last] = low;
      } else {
        fillBytes(at, low, static_cast<size_t>(bytes));
      }
    };
    // Four rows at a time.
    for (int group = 0; group < s.rows[i]; group += setup::kRowGroup) {
      for (int k = group; k < group + setup::kRowGroup; ++k) writeRow(k);
    }
  }
}

}  // namespace

void FlatBatch::addRun(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                       const int32_t* colours, size_t n) {
  while (n > 0) {
    const int held = count_;
    if (held == 0 && n >= static_cast<size_t>(kLanes)) {
      // A whole batch drawn from where it lies.
      draw(a, b, c, colours, kLanes);
      a += kLanes;
      b += kLanes;
      c += kLanes;
      colours += kLanes;
      n -= kLanes;
      continue;
    }
    const int take = static_cast<int>(n < static_cast<size_t>(kLanes - held) ? n : kLanes - held);
    for (int k = 0; k < take; ++k) {
      a_[held + k] = a[k];
      b_[held + k] = b[k];
      c_[held + k] = c[k];
      colour_[held + k] = colours[k];
    }
    count_ = held + take;
    a += take;
    b += take;
    c += take;
    colours += take;
    n -= static_cast<size_t>(take);
    if (count_ == kLanes) drawHeld();
  }
}

void FlatBatch::drawHeld() {
  // Lanes beyond the triangles held hold one left of the screen: rejected.
  for (int i = count_; i < kLanes; ++i) {
    a_[i] = b_[i] = c_[i] = packedCorner(-1, -1);
    colour_[i] = 0;
  }
  const int count = count_;
  count_ = 0;
  draw(a_, b_, c_, colour_, count);
}

void FlatBatch::draw(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                     const int32_t* colours, int count) {
  const int32_t maxX = Display.ScreenMaxX, maxY = Display.ScreenMaxY;
  const bool vga = Display.VideoMode == kModeVga;
  const KitPage page;
  const bool pageBytes = !vga && page.base != nullptr && page.bytesPerPixel == 1;
  // The spans' starts from the lanes where the screen's rows are evenly
  // spaced (and, on the kit's page, its offsets within 32 bits).
  const uint32_t pitch = banded_ ? 0 : spanPitch(vga, pageBytes, page, maxX, maxY);
  const uint32_t* const corners[3] = {a, b, c};
  FlatSetUp s;
  setup::flat(corners, count, maxX, maxY, pageBytes, pitch, s);
  if (!banded_) s.box.mark();
  const RowWindow window = banded_ ? band_ : screenWindow();
  int32_t* const* const tables = banded_ ? tables_ : Display.EdgeTables;
  // Nowhere to draw, as flatShown finds.
  if (!canFill(tables, 2)) return;
  const auto write = [&](uint8_t* base, auto rowStart) {
    if (banded_) {
      writeBytes<true>(s, corners, colours, count, window, tables,
                       [&](int k, int i) { return rowStart(s.row[k][i]) + s.left[k][i]; });
    } else if (pitch != 0) {
      // The others' corners from the lanes, through flatShown.
      struct Others {
        const uint32_t* const* corners;
        const int32_t* colours;
        RowWindow window;
        int32_t* const* tables;
      } others{corners, colours, window, tables};
      const auto other = [](void* context, int i) {
        const Others& o = *static_cast<const Others*>(context);
        flatShownOf(o.corners, o.colours, i, o.window, o.tables);
      };
      if (!setup::writeFlat(s, colours, count, base, other, &others)) {
        writeBytes<false>(s, corners, colours, count, window, tables,
                          [&](int k, int i) { return base + s.start[k][i]; });
      }
    } else {
      writeBytes<false>(s, corners, colours, count, window, tables,
                        [&](int k, int i) { return rowStart(s.row[k][i]) + s.left[k][i]; });
    }
  };
  if (vga) {
    uint8_t* const frame = Display.FrameBuffer;
    const uint16_t* const rowOffsets = Display.RowOffsets;
    write(frame, [&](int32_t y) { return frame + rowOffsets[y]; });
  } else if (pageBytes) {
    write(page.base, [&](int32_t y) { return page.row(y); });
  } else {
    // Pixels of several bytes, or the kit's calls: the lanes' corners, each
    // triangle through flatShown.
    for (int i = 0; i < count; ++i) {
      if (s.shown[i] != 0) flatShownOf(corners, colours, i, window, tables);
    }
  }
}

}  // namespace raster

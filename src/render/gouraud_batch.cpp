// Gouraud triangles held sixteen at a time: set up in lanes
// (triangle_setup.h), then their spans written one triangle after another in
// the order they came.
#include "render/gouraud_batch.h"

#include "display/video.h"
#include "render/narrow_edges.h"
#include "render/triangle_setup.h"

namespace raster {

namespace {

using setup::GouraudSetUp;

constexpr int kLanes = GouraudBatch::kLanes;
static_assert(kLanes == setup::kLanes);

Triangle triangleAt(const int32_t* const* corners, int i) {
  const auto corner = [&](int c) {
    return Corner{static_cast<int16_t>(corners[3 * c][i]),
                  static_cast<int16_t>(corners[3 * c + 1][i]),
                  static_cast<int16_t>(corners[3 * c + 2][i]), 0, 0};
  };
  return {corner(0), corner(1), corner(2)};
}

// Writes the spans the lanes set up, and takes the other triangles through
// gouraudShown, in their order; kBanded: only the rows of the window.
// spanStart(k, i) is the first byte of triangle i's span in its row k.
template <bool kBanded, typename SpanStart>
void writeBytes(const GouraudSetUp& s, const int32_t* const* corners, int count, RowWindow window,
                int32_t* const* tables, SpanStart spanStart) {
  uint8_t scratch = 0;
  for (int i = 0; i < count; ++i) {
    if (s.shown[i] == 0) continue;
    if (s.fast[i] == 0) {
      gouraudShown(triangleAt(corners, i), window, tables);
      continue;
    }
    // Four rows at a time.
    const auto writeRow = [&](int k) {
      if constexpr (kBanded) {
        if (s.row[k][i] < window.first || s.row[k][i] > window.last) return;
      }
      const int32_t bytes = s.bytes[k][i];
      uint8_t* start = spanStart(k, i);
      const auto accumulator = static_cast<uint16_t>(s.accumulator[k][i]);
      if (bytes <= 3) {
        // Up to three bytes (or none, into scratch) as three stores without
        // a branch on the width, the last first: a shorter span's stores
        // beyond its end fall on its last byte, then its own pixel. (Here a
        // branch on whether there are any pays, unlike the flat writer's.)
        uint8_t* at = bytes > 0 ? start : &scratch;
        const int32_t last = bytes > 0 ? bytes - 1 : 0;
        at[last < 2 ? last : 2] = static_cast<uint8_t>(s.third[k][i]);
        at[last < 1 ? last : 1] = static_cast<uint8_t>(s.second[k][i]);
        at[0] = static_cast<uint8_t>(accumulator >> 8);
      } else {
        shadeBytes(start, static_cast<size_t>(bytes), accumulator,
                   static_cast<uint16_t>(s.increment[k][i]));
      }
    };
    for (int group = 0; group < s.rows[i]; group += setup::kRowGroup) {
      for (int k = group; k < group + setup::kRowGroup; ++k) writeRow(k);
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
  // The spans' starts from the lanes where the screen's rows are evenly
  // spaced (and, on the kit's page, its offsets within 32 bits).
  const uint32_t pitch = banded_ ? 0 : spanPitch(vga, pageBytes, page, maxX, maxY);
  GouraudSetUp s;
  setup::gouraud(corners, count, maxX, maxY, pageBytes, pitch, s);
  if (!banded_) s.box.mark();
  const RowWindow window = banded_ ? band_ : screenWindow();
  int32_t* const* const tables = banded_ ? tables_ : Display.EdgeTables;
  // Nowhere to draw, as gouraudShown finds.
  if (!canFill(tables, 4)) return;
  const auto write = [&](uint8_t* base, auto rowStart) {
    const auto fromRows = [&](int k, int i) { return rowStart(s.row[k][i]) + s.left[k][i]; };
    if (banded_) {
      writeBytes<true>(s, corners, count, window, tables, fromRows);
    } else if (pitch != 0) {
      // The others' corners from the lanes, through gouraudShown.
      struct Others {
        const int32_t* const* corners;
        RowWindow window;
        int32_t* const* tables;
      } others{corners, window, tables};
      const auto other = [](void* context, int i) {
        const Others& o = *static_cast<const Others*>(context);
        gouraudShown(triangleAt(o.corners, i), o.window, o.tables);
      };
      if (!setup::writeGouraud(s, count, base, other, &others)) {
        writeBytes<false>(s, corners, count, window, tables,
                          [&](int k, int i) { return base + s.start[k][i]; });
      }
    } else {
      writeBytes<false>(s, corners, count, window, tables, fromRows);
    }
  };
  if (vga) {
    uint8_t* const frame = Display.FrameBuffer;
    const uint16_t* const rowOffsets = Display.RowOffsets;
    write(frame, [&](int32_t y) { return frame + rowOffsets[y]; });
  } else if (pageBytes) {
    write(page.base, [&](int32_t y) { return page.row(y); });
  } else {
    // Pixels of several bytes, or the kit's calls: each triangle through
    // gouraudShown.
    for (int i = 0; i < count; ++i) {
      if (s.shown[i] != 0) gouraudShown(triangleAt(corners, i), window, tables);
    }
  }
}

}  // namespace raster

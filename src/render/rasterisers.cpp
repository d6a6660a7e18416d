// Lines, flat triangles and Gouraud triangles: bytes into the FrameBuffer in
// mode 0x13, the kit's draw page in the SuperVGA modes.
#include "render/rasterisers.h"

#include <cstring>

#include "render/narrow_edges.h"
#include "render/rasterisers_common.h"

using raster::Corners;
using raster::KitPage;
using raster::kOne;

int16_t maxOf(int16_t a, int16_t b) { return a > b ? a : b; }
int16_t minOf(int16_t a, int16_t b) { return a < b ? a : b; }
int16_t absOf(int16_t a) { return a < 0 ? static_cast<int16_t>(-a) : a; }

namespace {

constexpr uint8_t kLineColour = 255;

bool onScreen(const ScenePoint& p) {
  return p.screenX >= 0 && p.screenX <= ScreenMaxX && p.screenY >= 0 && p.screenY <= ScreenMaxY;
}

uint8_t* frameRow(int32_t row) { return FrameBuffer + RowOffsets[row]; }

// Nowhere to draw in mode 0x13 before the FrameBuffer exists, nor without the
// edge tables.
bool canFill(int tables) {
  if (VideoMode == kModeVga && FrameBuffer == nullptr) return false;
  for (int i = 0; i < tables; ++i) {
    if (EdgeTables[i] == nullptr) return false;
  }
  return true;
}

}  // namespace

void drawLine(const ScenePoint& p, const ScenePoint& q) {
  // Drawn whole or not at all.
  if (!onScreen(p) || !onScreen(q)) return;
  if (VideoMode != kModeVga) {
    svgaDrawLine(p.screenX, p.screenY, q.screenX, q.screenY, kLineColour);
    return;
  }
  if (FrameBuffer == nullptr) return;
  const ScenePoint* from = &p;
  const ScenePoint* to = &q;
  const int16_t dx = absOf(static_cast<int16_t>(p.screenX - q.screenX));
  const int16_t dy = absOf(static_cast<int16_t>(p.screenY - q.screenY));
  if (dy > dx) {
    // Steep: one pixel per row, top to bottom.
    if (from->screenY > to->screenY) std::swap(from, to);
    const int32_t step =
        ((from->screenX - to->screenX) * int32_t{65536}) / (from->screenY - to->screenY);
    int32_t x = from->screenX * int32_t{65536};
    for (int32_t y = from->screenY; y <= to->screenY; ++y) {
      frameRow(y)[x >> 16] = kLineColour;
      x += step;
    }
    return;
  }
  // Shallow, or a single point: one pixel per column, left to right.
  if (from->screenX > to->screenX) std::swap(from, to);
  int32_t step = (from->screenY - to->screenY) * int32_t{65536};
  if (from->screenX != to->screenX) step /= from->screenX - to->screenX;
  int32_t y = from->screenY * int32_t{65536};
  for (int32_t x = from->screenX; x <= to->screenX; ++x) {
    frameRow(y >> 16)[x] = kLineColour;
    y += step;
  }
}

namespace {

// Flat rows from the 64-bit walk through the edge tables, for corners beyond
// the narrow range.
void fillFlatWide(const Corners& k, uint8_t low, uint32_t wide, bool vga, const KitPage& page) {
  int32_t* first = EdgeTables[0];
  int32_t* second = EdgeTables[1];
  const int64_t stepAC = raster::walkEdges(k.a->screenX, k.b->screenX, k.c->screenX, k.a->screenY,
                                           k.b->screenY, k.c->screenY, first, second);
  const bool longLeft = raster::longEdgeOnLeft(k, stepAC);
  int32_t* left = longLeft ? second : first;
  int32_t* right = longLeft ? first : second;
  const raster::Rows rows = raster::screenRows(k.a->screenY, k.c->screenY);
  for (int32_t row = rows.first; row <= rows.last; ++row) {
    if (right[row] > ScreenMaxX) right[row] = ScreenMaxX;
    if (left[row] < 0) left[row] = 0;
    const int32_t width = right[row] - left[row];
    if (width <= 0) continue;
    if (vga) {
      // Columns left to right - 1.
      std::memset(frameRow(row) + left[row], low, static_cast<size_t>(width));
    } else {
      page.span(left[row], right[row], row, wide);
    }
  }
}

// Gouraud rows from the 64-bit walk through the edge tables, for corners
// beyond the narrow range.
void fillGouraudWide(const Corners& k, bool vga, const KitPage& page) {
  const int32_t ya = k.a->screenY;
  const int32_t yb = k.b->screenY;
  const int32_t yc = k.c->screenY;
  const int64_t stepAC = raster::walkEdges(k.a->screenX, k.b->screenX, k.c->screenX, ya, yb, yc,
                                           EdgeTables[0], EdgeTables[1]);
  raster::walkEdges(k.a->shade, k.b->shade, k.c->shade, ya, yb, yc, EdgeTables[2], EdgeTables[3]);
  // The shade tables follow their column tables.
  const bool longLeft = raster::longEdgeOnLeft(k, stepAC);
  int32_t* left = EdgeTables[longLeft ? 1 : 0];
  int32_t* right = EdgeTables[longLeft ? 0 : 1];
  const int32_t* leftShade = EdgeTables[longLeft ? 3 : 2];
  const int32_t* rightShade = EdgeTables[longLeft ? 2 : 3];

  const raster::Rows rows = raster::screenRows(ya, yc);
  for (int32_t row = rows.first; row <= rows.last; ++row) {
    int64_t width = int64_t{right[row]} - left[row];
    if (width <= 0) continue;
    // 8.8 fixed point along the span.
    const int64_t step = ((int64_t{rightShade[row]} - leftShade[row]) * 256) / width;
    int64_t shade = int64_t{leftShade[row]} * 256;
    if (right[row] > ScreenMaxX) right[row] = ScreenMaxX;
    if (left[row] < 0) {
      // The span's shade where it crosses the screen edge.
      shade += int64_t{-left[row]} * step;
      left[row] = 0;
    }
    width = int64_t{right[row]} - left[row];
    if (width <= 0) continue;
    if (vga) {
      // A 16-bit accumulator whose high byte is the pixel; columns left to
      // right - 1.
      uint16_t accumulator = static_cast<uint16_t>(shade);
      const uint16_t increment = static_cast<uint16_t>(step);
      uint8_t* at = frameRow(row) + left[row];
      for (int64_t i = 0; i < width; ++i) {
        at[i] = static_cast<uint8_t>(accumulator >> 8);
        accumulator = static_cast<uint16_t>(accumulator + increment);
      }
    } else if (page.base != nullptr) {
      // Columns left to right inclusive, as svgaPlotPixel would set them.
      const uint8_t bytes = page.bytesPerPixel;
      uint8_t* at = page.row(row) + static_cast<uint32_t>(left[row]) * bytes;
      for (int64_t i = 0; i <= width; ++i, at += bytes) {
        KitPage::store(at, bytes, static_cast<uint32_t>(shade >> 8));
        shade += step;
      }
    } else {
      for (int32_t x = left[row]; x <= right[row]; ++x) {
        page.plot(x, row, static_cast<uint32_t>(shade >> 8));
        shade += step;
      }
    }
  }
}

// One Gouraud span of a narrow triangle: columns left to right (before the
// clamp to the screen) with shades sl and sr at their ends.
void gouraudSpan(int32_t row, int32_t left, int32_t right, int32_t sl, int32_t sr, bool vga,
                 const KitPage& page) {
  int32_t width = right - left;
  if (width <= 0) return;
  // 8.8 fixed point along the span; the difference of two narrow shades
  // times 256 fits in 32 bits.
  const int32_t step = raster::quotient((sr - sl) * 256, width);
  if (right > ScreenMaxX) right = ScreenMaxX;
  const int32_t skipped = left < 0 ? -left : 0;
  left += skipped;
  width = right - left;
  if (width <= 0) return;
  if (vga || page.bytesPerPixel == 1) {
    // Only the low 16 bits of the shade reach a pixel: a 16-bit accumulator
    // whose high byte is the pixel, started where the span crosses the screen
    // edge.
    uint16_t accumulator =
        static_cast<uint16_t>(static_cast<uint32_t>(sl) * 256u +
                              static_cast<uint32_t>(skipped) * static_cast<uint32_t>(step));
    const uint16_t increment = static_cast<uint16_t>(step);
    if (vga) {
      // Columns left to right - 1.
      uint8_t* at = frameRow(row) + left;
      for (int32_t i = 0; i < width; ++i) {
        at[i] = static_cast<uint8_t>(accumulator >> 8);
        accumulator = static_cast<uint16_t>(accumulator + increment);
      }
      return;
    }
    if (page.base != nullptr) {
      // Columns left to right inclusive, as svgaPlotPixel would set them.
      uint8_t* at = page.row(row) + left;
      for (int32_t i = 0; i <= width; ++i) {
        at[i] = static_cast<uint8_t>(accumulator >> 8);
        accumulator = static_cast<uint16_t>(accumulator + increment);
      }
      return;
    }
  }
  int64_t shade = int64_t{sl} * 256 + int64_t{skipped} * step;
  if (page.base != nullptr) {
    const uint8_t bytes = page.bytesPerPixel;
    uint8_t* at = page.row(row) + static_cast<uint32_t>(left) * bytes;
    for (int32_t i = 0; i <= width; ++i, at += bytes) {
      KitPage::store(at, bytes, static_cast<uint32_t>(shade >> 8));
      shade += step;
    }
    return;
  }
  for (int32_t x = left; x <= right; ++x) {
    page.plot(x, row, static_cast<uint32_t>(shade >> 8));
    shade += step;
  }
}

}  // namespace

void fillFlatTriangle(const Face& face, int16_t colour) {
  if (raster::rejected(face) || !canFill(2)) return;
  const Corners k = raster::sortByRow(face);
  const uint8_t low = static_cast<uint8_t>(colour & 0xFF);
  const bool vga = VideoMode == kModeVga;
  const KitPage page;
  // Through the kit the low byte goes out read as signed, widened with its sign.
  const uint32_t wide = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(low)));
  if (!raster::allNarrow(k.a->screenX, k.b->screenX, k.c->screenX, k.a->screenY, k.b->screenY,
                         k.c->screenY)) {
    fillFlatWide(k, low, wide, vga, page);
    return;
  }
  const raster::NarrowSteps x = raster::narrowSteps(k.a->screenX, k.b->screenX, k.c->screenX,
                                                    k.a->screenY, k.b->screenY, k.c->screenY);
  const bool longLeft = raster::narrowLongEdgeOnLeft(k, x);
  const int32_t maxX = ScreenMaxX;
  raster::walkNarrow<false>(k, x, x, [&](int32_t row, raster::SidePair columns, raster::SidePair) {
    int32_t left = raster::wholeOf(longLeft ? columns.longSide : columns.shortSide);
    int32_t right = raster::wholeOf(longLeft ? columns.shortSide : columns.longSide);
    if (right > maxX) right = maxX;
    if (left < 0) left = 0;
    const int32_t width = right - left;
    if (width <= 0) return;
    if (vga) {
      // Columns left to right - 1.
      raster::fillBytes(frameRow(row) + left, low, static_cast<size_t>(width));
    } else {
      page.span(left, right, row, wide);
    }
  });
}

void fillGouraudTriangle(const Face& face) {
  if (raster::rejected(face) || !canFill(4)) return;
  const Corners k = raster::sortByRow(face);
  const bool vga = VideoMode == kModeVga;
  const KitPage page;
  const int32_t ya = k.a->screenY, yb = k.b->screenY, yc = k.c->screenY;
  if (!raster::allNarrow(k.a->screenX, k.b->screenX, k.c->screenX, ya, yb, yc, k.a->shade,
                         k.b->shade, k.c->shade)) {
    fillGouraudWide(k, vga, page);
    return;
  }
  const raster::NarrowSteps x =
      raster::narrowSteps(k.a->screenX, k.b->screenX, k.c->screenX, ya, yb, yc);
  const raster::NarrowSteps s = raster::narrowSteps(k.a->shade, k.b->shade, k.c->shade, ya, yb, yc);
  const bool longLeft = raster::narrowLongEdgeOnLeft(k, x);
  raster::walkNarrow<true>(
      k, x, s, [&](int32_t row, raster::SidePair columns, raster::SidePair shades) {
        if (longLeft) {
          gouraudSpan(row, raster::wholeOf(columns.longSide), raster::wholeOf(columns.shortSide),
                      raster::wholeOf(shades.longSide), raster::wholeOf(shades.shortSide), vga,
                      page);
        } else {
          gouraudSpan(row, raster::wholeOf(columns.shortSide), raster::wholeOf(columns.longSide),
                      raster::wholeOf(shades.shortSide), raster::wholeOf(shades.longSide), vga,
                      page);
        }
      });
}

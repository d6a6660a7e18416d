// The edge walk shared by the triangle rasterisers and the direct spans on the
// kit's draw page.
#include "render/rasterisers_common.h"

#include <cstring>

#include "render/narrow_edges.h"

namespace raster {

int64_t walkEdges(int32_t va, int32_t vb, int32_t vc, int32_t ya, int32_t yb, int32_t yc,
                  RowWindow window, int32_t* shortSide, int32_t* longSide) {
  const int64_t stepAB = stepOf((int64_t{va} - vb) * kOne, ya - yb);
  const int64_t stepAC = stepOf((int64_t{va} - vc) * kOne, ya - yc);
  const int64_t stepBC = stepOf((int64_t{vb} - vc) * kOne, yb - yc);

  // Each edge starts exactly at its corner and gains one step per row; rows
  // above the window are stepped over in one multiplication.
  Rows upper = windowRows(ya, yb - 1, window);
  int64_t shortEdge = int64_t{va} * kOne + (upper.first - ya) * stepAB;
  int64_t longEdge = int64_t{va} * kOne + (upper.first - ya) * stepAC;
  for (int32_t row = upper.first; row <= upper.last; ++row) {
    shortSide[row] = tableEntry(shortEdge >> 16);
    longSide[row] = tableEntry(longEdge >> 16);
    shortEdge += stepAB;
    longEdge += stepAC;
  }

  // The short side restarts exactly at B; the long edge goes on.
  Rows lower = windowRows(yb, yc, window);
  shortEdge = int64_t{vb} * kOne + (lower.first - yb) * stepBC;
  longEdge = int64_t{va} * kOne + (lower.first - ya) * stepAC;
  for (int32_t row = lower.first; row <= lower.last; ++row) {
    shortSide[row] = tableEntry(shortEdge >> 16);
    longSide[row] = tableEntry(longEdge >> 16);
    shortEdge += stepBC;
    longEdge += stepAC;
  }
  return stepAC;
}

bool longEdgeOnLeft(const Corners& k, int64_t stepAC) {
  const int64_t middle =
      (int64_t{k.a->screenX} * kOne + (int64_t{k.b->screenY} - k.a->screenY) * stepAC) >> 16;
  return middle < k.b->screenX;
}

void KitPage::span(int32_t left, int32_t right, int32_t y, uint32_t colour) const {
  if (base == nullptr) {
    svgaDrawLine(static_cast<int16_t>(left), static_cast<int16_t>(y), static_cast<int16_t>(right),
                 static_cast<int16_t>(y), colour);
    return;
  }
  const uint32_t count = static_cast<uint32_t>(right - left + 1);
  uint8_t* at = row(y) + static_cast<uint32_t>(left) * bytesPerPixel;
  if (bytesPerPixel == 1) {
    fillBytes(at, static_cast<uint8_t>(colour), count);
    return;
  }
  if (bytesPerPixel == 4) {
    // Whole pixels of a size the compiler knows, which it writes many at a time.
    for (uint32_t i = 0; i < count; ++i) store(at + size_t{i} * 4, 4, colour);
    return;
  }
  for (uint32_t i = 0; i < count; ++i, at += bytesPerPixel) store(at, bytesPerPixel, colour);
}

}  // namespace raster

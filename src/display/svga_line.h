// The pixels of the kit's straight lines, for svgaDrawLine and for drawing
// the same lines straight onto the draw page.
#pragma once

#include <cstdint>
#include <cstdlib>

// Calls plot(x, y) for each pixel of the line from (x1, y1) to (x2, y2), both
// ends included: Bresenham, one pixel per step along the longer axis.
template <typename Plot>
inline void svgaLinePixels(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Plot plot) {
  int32_t x = x1;
  int32_t y = y1;
  const int32_t dx = std::abs(static_cast<int32_t>(x2) - x1);
  const int32_t dy = -std::abs(static_cast<int32_t>(y2) - y1);
  const int32_t stepX = x1 < x2 ? 1 : -1;
  const int32_t stepY = y1 < y2 ? 1 : -1;
  int32_t error = dx + dy;
  for (;;) {
    plot(x, y);
    if (x == x2 && y == y2) break;
    const int32_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

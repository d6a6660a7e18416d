// The part of a drawing surface that may hold something other than what it
// was last cleared to, so that clearing and copying a frame touch only that.
#pragma once

#include <algorithm>
#include <cstdint>

struct DrawnBox {
  // Columns x0 to x1 of rows y0 to y1; nothing when x0 > x1.
  int16_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  // What the surface holds is not known (a new surface, or one written
  // behind the drawing operations' back): all of it counts as drawn.
  bool whole = true;

  static DrawnBox nothing() { return {0, 0, -1, -1, false}; }
  static DrawnBox everything() { return {}; }
  bool empty() const { return !whole && (x0 > x1 || y0 > y1); }

  void add(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (whole || left > right || top > bottom) return;
    if (x0 > x1 || y0 > y1) {
      *this = {left, top, right, bottom, false};
      return;
    }
    x0 = std::min(x0, left);
    y0 = std::min(y0, top);
    x1 = std::max(x1, right);
    y1 = std::max(y1, bottom);
  }
  void add(const DrawnBox& other) {
    if (other.whole) {
      whole = true;
      return;
    }
    add(other.x0, other.y0, other.x1, other.y1);
  }
};

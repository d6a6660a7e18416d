// Lines, flat triangles and Gouraud triangles: bytes into the FrameBuffer in
// mode 0x13, the kit's draw page in the SuperVGA modes.
#include "render/rasterisers.h"

#include <cstring>

#include "display/svga_line.h"
#include "render/narrow_edges.h"
#include "render/rasterisers_common.h"

using raster::Corners;
using raster::KitPage;
using raster::kOne;
using raster::RowWindow;

int16_t maxOf(int16_t a, int16_t b) { return a > b ? a : b; }
int16_t minOf(int16_t a, int16_t b) { return a < b ? a : b; }
int16_t absOf(int16_t a) { return a < 0 ? static_cast<int16_t>(-a) : a; }

namespace {

constexpr uint8_t kLineColour = 255;

bool onScreen(const raster::Corner& p) {
  return p.screenX >= 0 && p.screenX <= Display.ScreenMaxX && p.screenY >= 0 &&
         p.screenY <= Display.ScreenMaxY;
}

uint8_t* frameRow(int32_t row) { return Display.FrameBuffer + Display.RowOffsets[row]; }

}  // namespace

namespace raster {

bool canFill(int32_t* const* tables, int count) {
  if (Display.VideoMode == kModeVga && Display.FrameBuffer == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    if (tables[i] == nullptr) return false;
  }
  return true;
}

bool lineDrawn(const Corner& p, const Corner& q) { return onScreen(p) && onScreen(q); }

void frameLine(const Corner& p, const Corner& q, RowWindow window) {
  if (!lineDrawn(p, q) || Display.FrameBuffer == nullptr) return;
  const Corner* from = &p;
  const Corner* to = &q;
  const int16_t dx = absOf(static_cast<int16_t>(p.screenX - q.screenX));
  const int16_t dy = absOf(static_cast<int16_t>(p.screenY - q.screenY));
  if (dy > dx) {
    // Steep: one pixel per row, top to bottom; rows above the window are
    // stepped over in one multiplication.
    if (from->screenY > to->screenY) std::swap(from, to);
    const int32_t step =
        ((from->screenX - to->screenX) * int32_t{65536}) / (from->screenY - to->screenY);
    const int32_t first = std::max<int32_t>(from->screenY, window.first);
    const int32_t last = std::min<int32_t>(to->screenY, window.last);
    int32_t x = from->screenX * int32_t{65536} + (first - from->screenY) * step;
    for (int32_t y = first; y <= last; ++y) {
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
    const int32_t row = y >> 16;
    if (row >= window.first && row <= window.last) frameRow(row)[x] = kLineColour;
    y += step;
  }
}

void pageLine(const Corner& p, const Corner& q, RowWindow window, const KitPage& page) {
  if (!lineDrawn(p, q)) return;
  svgaLinePixels(p.screenX, p.screenY, q.screenX, q.screenY, [&](int32_t x, int32_t y) {
    if (y >= window.first && y <= window.last) page.plot(x, y, kLineColour);
  });
}

}  // namespace raster

void drawLine(const ScenePoint& p, const ScenePoint& q) {
  // Drawn whole or not at all.
  const raster::Corner from = raster::cornerOf(p), to = raster::cornerOf(q);
  if (!raster::lineDrawn(from, to)) return;
  if (Display.VideoMode != kModeVga) {
    svgaDrawLine(p.screenX, p.screenY, q.screenX, q.screenY, kLineColour);
    return;
  }
  markDrawn(std::min(p.screenX, q.screenX), std::min(p.screenY, q.screenY),
            std::max(p.screenX, q.screenX), std::max(p.screenY, q.screenY));
  raster::frameLine(from, to, raster::screenWindow());
}

namespace {

// Flat rows from the 64-bit walk through the edge tables, for corners beyond
// the narrow range.
[[gnu::noinline]] void fillFlatWide(const Corners& k, uint8_t low, uint32_t wide, bool vga,
                                    const KitPage& page, RowWindow window, int32_t* const* tables) {
  int32_t* first = tables[0];
  int32_t* second = tables[1];
  const int64_t stepAC = raster::walkEdges(k.a->screenX, k.b->screenX, k.c->screenX, k.a->screenY,
                                           k.b->screenY, k.c->screenY, window, first, second);
  const bool longLeft = raster::longEdgeOnLeft(k, stepAC);
  int32_t* left = longLeft ? second : first;
  int32_t* right = longLeft ? first : second;
  const raster::Rows rows = raster::windowRows(k.a->screenY, k.c->screenY, window);
  for (int32_t row = rows.first; row <= rows.last; ++row) {
    if (right[row] > Display.ScreenMaxX) right[row] = Display.ScreenMaxX;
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
[[gnu::noinline]] void fillGouraudWide(const Corners& k, bool vga, const KitPage& page,
                                       RowWindow window, int32_t* const* tables) {
  const int32_t ya = k.a->screenY;
  const int32_t yb = k.b->screenY;
  const int32_t yc = k.c->screenY;
  const int64_t stepAC = raster::walkEdges(k.a->screenX, k.b->screenX, k.c->screenX, ya, yb, yc,
                                           window, tables[0], tables[1]);
  raster::walkEdges(k.a->shade, k.b->shade, k.c->shade, ya, yb, yc, window, tables[2], tables[3]);
  // The shade tables follow their column tables.
  const bool longLeft = raster::longEdgeOnLeft(k, stepAC);
  int32_t* left = tables[longLeft ? 1 : 0];
  int32_t* right = tables[longLeft ? 0 : 1];
  const int32_t* leftShade = tables[longLeft ? 3 : 2];
  const int32_t* rightShade = tables[longLeft ? 2 : 3];

  const raster::Rows rows = raster::windowRows(ya, yc, window);
  for (int32_t row = rows.first; row <= rows.last; ++row) {
    int64_t width = int64_t{right[row]} - left[row];
    if (width <= 0) continue;
    // 8.8 fixed point along the span.
    const int64_t step = ((int64_t{rightShade[row]} - leftShade[row]) * 256) / width;
    int64_t shade = int64_t{leftShade[row]} * 256;
    if (right[row] > Display.ScreenMaxX) right[row] = Display.ScreenMaxX;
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
      raster::shadeBytes(frameRow(row) + left[row], static_cast<size_t>(width),
                         static_cast<uint16_t>(shade), static_cast<uint16_t>(step));
    } else if (page.base != nullptr && page.bytesPerPixel == 1) {
      // One byte a pixel holds the low byte of shade >> 8: bits 8 to 15 of
      // the shade, which a 16-bit accumulator carries exactly.
      raster::shadeBytes(page.row(row) + static_cast<uint32_t>(left[row]),
                         static_cast<size_t>(width) + 1, static_cast<uint16_t>(shade),
                         static_cast<uint16_t>(step));
    } else if (page.base != nullptr) {
      // Columns left to right inclusive, as svgaPlotPixel would set them.
      const uint8_t bytes = page.bytesPerPixel;
      uint8_t* at = page.row(row) + static_cast<uint32_t>(left[row]) * bytes;
      KitPage::shadeRun(at, bytes, static_cast<size_t>(width) + 1, shade, step);
    } else {
      for (int32_t x = left[row]; x <= right[row]; ++x) {
        page.plot(x, row, static_cast<uint32_t>(shade >> 8));
        shade += step;
      }
    }
  }
}

// Where the spans of a narrow triangle go: the FrameBuffer (columns left to
// right - 1), or the kit's draw page written directly, one byte or several
// per pixel, or through the kit's calls (columns left to right inclusive).
enum class Surface { kFrameBuffer, kPageBytes, kPage, kKit };

Surface surfaceOf(bool vga, const KitPage& page) {
  if (vga) return Surface::kFrameBuffer;
  if (page.base == nullptr) return Surface::kKit;
  return page.bytesPerPixel == 1 ? Surface::kPageBytes : Surface::kPage;
}

// Where the spans of a narrow triangle go, read once per triangle: pixel
// writes may alias any global.
struct SpanTarget {
  uint8_t* frame;  // the FrameBuffer, or the first byte of the kit's draw page
  const uint16_t* rowOffsets;
  uint32_t bytesPerLine;
  uint8_t bytesPerPixel;
  int32_t maxX;
  const KitPage& page;

  SpanTarget(bool vga, const KitPage& kitPage)
      : frame(vga ? Display.FrameBuffer : kitPage.base),
        rowOffsets(Display.RowOffsets),
        bytesPerLine(kitPage.bytesPerLine),
        bytesPerPixel(kitPage.bytesPerPixel),
        maxX(Display.ScreenMaxX),
        page(kitPage) {}
};

// One Gouraud span of a narrow triangle: columns left to right (before the
// clamp to the screen) with shades sl and sr at their ends.
template <Surface kSurface>
inline void gouraudSpan(int32_t row, int32_t left, int32_t right, int32_t sl, int32_t sr,
                        const SpanTarget& target) {
  const int32_t width = right - left;
  if (width <= 0) return;
  // The span within the screen; its shade starts where it crosses the left
  // edge.
  if (right > target.maxX) right = target.maxX;
  const int32_t skipped = left < 0 ? -left : 0;
  left += skipped;
  const int32_t onScreen = right - left;
  if (onScreen <= 0) return;
  // 8.8 fixed point along the span, from the whole span; the difference of
  // two narrow shades times 256 fits in 32 bits. A single FrameBuffer pixel
  // at the span's start needs no step.
  const bool stepped = kSurface != Surface::kFrameBuffer || onScreen > 1 || skipped > 0;
  const int32_t step = stepped ? raster::quotient((sr - sl) * 256, width) : 0;
  if constexpr (kSurface == Surface::kFrameBuffer || kSurface == Surface::kPageBytes) {
    // Only the low 16 bits of the shade reach a pixel: a 16-bit accumulator
    // whose high byte is the pixel.
    uint16_t accumulator =
        static_cast<uint16_t>(static_cast<uint32_t>(sl) * 256u +
                              static_cast<uint32_t>(skipped) * static_cast<uint32_t>(step));
    const uint16_t increment = static_cast<uint16_t>(step);
    // Columns left to right - 1 in the FrameBuffer, left to right on the page.
    const int32_t count = kSurface == Surface::kFrameBuffer ? onScreen : onScreen + 1;
    uint8_t* at = kSurface == Surface::kFrameBuffer
                      ? target.frame + target.rowOffsets[row] + left
                      : target.frame + static_cast<uint32_t>(row) * target.bytesPerLine + left;
    raster::shadeBytes(at, static_cast<size_t>(count), accumulator, increment);
  } else {
    int64_t shade = int64_t{sl} * 256 + int64_t{skipped} * step;
    if constexpr (kSurface == Surface::kPage) {
      const uint8_t bytes = target.bytesPerPixel;
      uint8_t* at = target.frame + static_cast<uint32_t>(row) * target.bytesPerLine +
                    static_cast<uint32_t>(left) * bytes;
      KitPage::shadeRun(at, bytes, static_cast<size_t>(onScreen) + 1, shade, step);
    } else {
      for (int32_t x = left; x <= right; ++x) {
        target.page.plot(x, row, static_cast<uint32_t>(shade >> 8));
        shade += step;
      }
    }
  }
}

// A narrow Gouraud triangle, corners sorted by row: the edges walked as
// walkEdges walks them, both parts in one pass over the rows (the short side
// restarts exactly at B on B's row), each row's span drawn at once.
template <Surface kSurface>
void fillGouraudNarrow(const Corners& k, const SpanTarget& target, RowWindow window) {
  if (raster::overAtMostTwoRows(k)) {
    // Its one span, with the shades of the corners at its ends; the long edge
    // lies left when its column is less than B's.
    const raster::Corner& end = *raster::longEndOfOnlySpan(k);
    const int32_t row = k.b->screenY;
    if (row < window.first || row > window.last) return;
    const int32_t xl = end.screenX, xs = k.b->screenX;
    if (xl < xs) {
      gouraudSpan<kSurface>(row, xl, xs, end.shade, k.b->shade, target);
    } else {
      gouraudSpan<kSurface>(row, xs, xl, k.b->shade, end.shade, target);
    }
    return;
  }
  const int32_t ya = k.a->screenY, yb = k.b->screenY, yc = k.c->screenY;
  const int32_t xa = k.a->screenX, xb = k.b->screenX, xc = k.c->screenX;
  const int32_t sa = k.a->shade, sb = k.b->shade, sc = k.c->shade;
  const raster::NarrowRows rows(k);
  const raster::NarrowSteps x = raster::narrowSteps(rows, xa, xb, xc);
  const raster::NarrowSteps s = raster::narrowSteps(rows, sa, sb, sc);
  const bool longLeft = raster::narrowLongEdgeOnLeft(k, x);

  int32_t y = std::max(ya, window.first);
  const int32_t last = std::min(yc, window.last);
  // Rows above the window are stepped over in one multiplication.
  const auto skipA = static_cast<uint32_t>(y - ya);
  raster::SidePair columns, shades;
  columns.longSide = raster::fixedOf(xa) + skipA * x.ac;
  shades.longSide = raster::fixedOf(sa) + skipA * s.ac;
  uint32_t columnStep = x.ab, shadeStep = s.ab;
  if (y < yb) {
    columns.shortSide = raster::fixedOf(xa) + skipA * x.ab;
    shades.shortSide = raster::fixedOf(sa) + skipA * s.ab;
  } else {
    const auto skipB = static_cast<uint32_t>(y - yb);
    columns.shortSide = raster::fixedOf(xb) + skipB * x.bc;
    shades.shortSide = raster::fixedOf(sb) + skipB * s.bc;
    columnStep = x.bc;
    shadeStep = s.bc;
  }
  for (; y <= last; ++y) {
    if (y == yb) {
      columns.shortSide = raster::fixedOf(xb);
      shades.shortSide = raster::fixedOf(sb);
      columnStep = x.bc;
      shadeStep = s.bc;
    }
    const uint32_t left = longLeft ? columns.longSide : columns.shortSide;
    const uint32_t right = longLeft ? columns.shortSide : columns.longSide;
    const uint32_t leftShade = longLeft ? shades.longSide : shades.shortSide;
    const uint32_t rightShade = longLeft ? shades.shortSide : shades.longSide;
    gouraudSpan<kSurface>(y, raster::wholeOf(left), raster::wholeOf(right),
                          raster::wholeOf(leftShade), raster::wholeOf(rightShade), target);
    columns.shortSide += columnStep;
    columns.longSide += x.ac;
    shades.shortSide += shadeStep;
    shades.longSide += s.ac;
  }
}

}  // namespace

namespace {

// The rows of a narrow flat triangle, corners sorted by row: bytes into the
// FrameBuffer (kVga, columns left to right - 1) or the kit's draw page
// (columns left to right inclusive).
template <bool kVga>
void fillFlatNarrow(const Corners& k, uint8_t low, uint32_t wide, RowWindow window) {
  const int32_t maxX = Display.ScreenMaxX;
  uint8_t* const frame = Display.FrameBuffer;
  const uint16_t* const rowOffsets = Display.RowOffsets;
  // Spans of at most three pixels (or none) in the FrameBuffer are three
  // stores, chosen without a branch on their width; those of no width go to
  // a byte of scratch.
  uint8_t scratch = 0;
  const auto span = [&](int32_t row, int32_t left, int32_t right) {
    if (right > maxX) right = maxX;
    if (left < 0) left = 0;
    const int32_t width = right - left;
    if constexpr (kVga) {
      if (width <= 3) {
        const bool any = width > 0;
        uint8_t* at = any ? frame + rowOffsets[row] + (any ? left : 0) : &scratch;
        const int32_t last = any ? width - 1 : 0;
        at[0] = low;
        at[last >> 1] = low;
        at[last] = low;
        return;
      }
      raster::fillBytes(frame + rowOffsets[row] + left, low, static_cast<size_t>(width));
    } else {
      if (width <= 0) return;
      KitPage().span(left, right, row, wide);
    }
  };
  if (raster::overAtMostTwoRows(k)) {
    // Its one span; the long edge lies left when its column is less than B's.
    const int32_t row = k.b->screenY;
    if (row < window.first || row > window.last) return;
    const int32_t xl = raster::longEndOfOnlySpan(k)->screenX, xs = k.b->screenX;
    span(row, std::min(xl, xs), std::max(xl, xs));
    return;
  }
  // Most triangles of a detailed scene span a few rows: those take no
  // division and no walk.
  if (raster::overAtMostFourRows(k)) {
    raster::fewRowSpans(k, window, span);
  } else {
    raster::walkedSpans(k, window, span);
  }
}

// raster::rejected and, for a triangle that is not, raster::markTriangle,
// from one box of its corners.
bool markShown(const raster::Triangle& t) {
  const int32_t x0 = std::min({t.a.screenX, t.b.screenX, t.c.screenX});
  const int32_t y0 = std::min({t.a.screenY, t.b.screenY, t.c.screenY});
  const int32_t x1 = std::max({t.a.screenX, t.b.screenX, t.c.screenX});
  const int32_t y1 = std::max({t.a.screenY, t.b.screenY, t.c.screenY});
  const int32_t maxX = Display.ScreenMaxX, maxY = Display.ScreenMaxY;
  if (x0 > maxX || y0 > maxY || x1 < 0 || y1 < 0) return false;
  markDrawn(static_cast<int16_t>(std::max(x0, 0)), static_cast<int16_t>(std::max(y0, 0)),
            static_cast<int16_t>(std::min(x1, maxX)), static_cast<int16_t>(std::min(y1, maxY)));
  return true;
}

}  // namespace

namespace raster {

void gouraudShown(const Triangle& t, RowWindow window, int32_t* const* tables) {
  if (!canFill(tables, 4)) return;
  const Corners k = raster::sortByRow(t);
  const bool vga = Display.VideoMode == kModeVga;
  const KitPage page;
  if (!raster::allNarrow(k.a->screenX, k.b->screenX, k.c->screenX, k.a->screenY, k.b->screenY,
                         k.c->screenY, k.a->shade, k.b->shade, k.c->shade)) {
    fillGouraudWide(k, vga, page, window, tables);
    return;
  }
  const SpanTarget target(vga, page);
  switch (surfaceOf(vga, page)) {
    case Surface::kFrameBuffer:
      fillGouraudNarrow<Surface::kFrameBuffer>(k, target, window);
      break;
    case Surface::kPageBytes:
      fillGouraudNarrow<Surface::kPageBytes>(k, target, window);
      break;
    case Surface::kPage:
      fillGouraudNarrow<Surface::kPage>(k, target, window);
      break;
    case Surface::kKit:
      fillGouraudNarrow<Surface::kKit>(k, target, window);
      break;
  }
}

}  // namespace raster

namespace {}  // namespace

namespace raster {

void flatShown(const Triangle& t, int16_t colour, RowWindow window, int32_t* const* tables) {
  if (!canFill(tables, 2)) return;
  const Corners k = raster::sortByRow(t);
  const uint8_t low = static_cast<uint8_t>(colour & 0xFF);
  const bool vga = Display.VideoMode == kModeVga;
  // Through the kit the low byte goes out read as signed, widened with its sign.
  const uint32_t wide = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(low)));
  if (!raster::allNarrow(k.a->screenX, k.b->screenX, k.c->screenX, k.a->screenY, k.b->screenY,
                         k.c->screenY)) {
    fillFlatWide(k, low, wide, vga, KitPage(), window, tables);
    return;
  }
  if (vga) {
    fillFlatNarrow<true>(k, low, wide, window);
  } else {
    fillFlatNarrow<false>(k, low, wide, window);
  }
}

void flatTriangle(const Triangle& t, int16_t colour, RowWindow window, int32_t* const* tables) {
  if (!raster::rejected(t)) flatShown(t, colour, window, tables);
}

void gouraudTriangle(const Triangle& t, RowWindow window, int32_t* const* tables) {
  if (!raster::rejected(t)) gouraudShown(t, window, tables);
}

void fillGouraud(const Triangle& t) {
  if (markShown(t)) raster::gouraudShown(t, screenWindow(), Display.EdgeTables);
}

}  // namespace raster

void fillFlatTriangle(const MeshObject& object, const Face& face, int16_t colour) {
  // A flat triangle reads only its corners' screen positions.
  const ScenePoint* v = object.vertices.data();
  const ScenePoint &a = v[face.vertexA], &b = v[face.vertexB], &c = v[face.vertexC];
  const raster::Triangle t{{a.screenX, a.screenY, 0, 0, 0},
                           {b.screenX, b.screenY, 0, 0, 0},
                           {c.screenX, c.screenY, 0, 0, 0}};
  if (markShown(t)) raster::flatShown(t, colour, raster::screenWindow(), Display.EdgeTables);
}

void fillGouraudTriangle(const MeshObject& object, const Face& face) {
  // A Gouraud triangle reads its corners' screen positions and shades.
  const ScenePoint* v = object.vertices.data();
  const ScenePoint &a = v[face.vertexA], &b = v[face.vertexB], &c = v[face.vertexC];
  raster::fillGouraud({{a.screenX, a.screenY, a.shade, 0, 0},
                       {b.screenX, b.screenY, b.shade, 0, 0},
                       {c.screenX, c.screenY, c.shade, 0, 0}});
}

// Pieces shared by the triangle rasterisers: rejection, sorting the corners by
// row, the edge walk into the EdgeTables, and writing pixels on the kit's draw
// page.
//
// The fixed-point arithmetic is 16.16 along edges. It is carried in 64-bit
// integers so that corners far off the screen cannot overflow; wherever the
// 32-bit arithmetic would not overflow the results are the same.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "display/svga_kit.h"
#include "display/video.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"

struct TextureImage;

namespace raster {

constexpr int64_t kOne = 65536;  // 1.0 in 16.16

// A fixed-point step: truncating division, skipped (the undivided value kept)
// when the divisor is 0.
inline int64_t stepOf(int64_t difference, int64_t divisor) {
  return divisor != 0 ? difference / divisor : difference;
}

// Edge values stay within about one unit of the 16-bit values they run
// between; the bound only guards the products formed from table entries.
constexpr int64_t kTableBound = int64_t{1} << 20;
inline int32_t tableEntry(int64_t value) {
  return static_cast<int32_t>(std::clamp(value, -kTableBound, kTableBound));
}

// A corner as the rasterisers read it: the screen position, the Gouraud
// shade and the texel coordinates of a vertex.
struct Corner {
  int16_t screenX;
  int16_t screenY;
  int16_t shade;
  int32_t texU;
  int32_t texV;
};
inline Corner cornerOf(const ScenePoint& p) {
  return {p.screenX, p.screenY, p.shade, p.texU, p.texV};
}

// A face's corners A, B and C.
struct Triangle {
  Corner a, b, c;
};
inline Triangle triangleOf(const MeshObject& object, const Face& face) {
  const ScenePoint* vertices = object.vertices.data();
  return {cornerOf(vertices[face.vertexA]), cornerOf(vertices[face.vertexB]),
          cornerOf(vertices[face.vertexC])};
}

// The rows a rasteriser writes: the screen's, or a band of them. A triangle
// clipped to a band gets exactly the rows it gets on the whole screen there.
struct RowWindow {
  int32_t first;
  int32_t last;
};
inline RowWindow screenWindow() { return {0, Display.ScreenMaxY}; }

// Nothing to draw when the triangle lies wholly beyond one side of the screen.
inline bool rejected(const Triangle& t) {
  if (std::min({t.a.screenX, t.b.screenX, t.c.screenX}) > Display.ScreenMaxX) return true;
  if (std::min({t.a.screenY, t.b.screenY, t.c.screenY}) > Display.ScreenMaxY) return true;
  if (std::max({t.a.screenX, t.b.screenX, t.c.screenX}) < 0) return true;
  if (std::max({t.a.screenY, t.b.screenY, t.c.screenY}) < 0) return true;
  return false;
}

// The part of the screen a triangle that is not rejected can draw on: every
// pixel lies between its corners.
inline void markTriangle(const Triangle& t) {
  const auto clip = [](int32_t v, int32_t most) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, 0, most));
  };
  markDrawn(clip(std::min({t.a.screenX, t.b.screenX, t.c.screenX}), Display.ScreenMaxX),
            clip(std::min({t.a.screenY, t.b.screenY, t.c.screenY}), Display.ScreenMaxY),
            clip(std::max({t.a.screenX, t.b.screenX, t.c.screenX}), Display.ScreenMaxX),
            clip(std::max({t.a.screenY, t.b.screenY, t.c.screenY}), Display.ScreenMaxY));
}

// The corners top to bottom; corners on one row keep their order in the face.
struct Corners {
  const Corner* a;
  const Corner* b;
  const Corner* c;
};

inline Corners sortByRow(const Triangle& t) {
  Corners k{&t.a, &t.b, &t.c};
  if (k.a->screenY > k.b->screenY) std::swap(k.a, k.b);
  if (k.a->screenY > k.c->screenY) std::swap(k.a, k.c);
  if (k.b->screenY > k.c->screenY) std::swap(k.b, k.c);
  return k;
}

// Rows from..to (inclusive) that lie in the window; empty when first > last.
struct Rows {
  int32_t first;
  int32_t last;
};
inline Rows windowRows(int32_t from, int32_t to, RowWindow window) {
  return {std::max<int32_t>(from, window.first), std::min<int32_t>(to, window.last)};
}

// Walks a value (a column or a shade) down the two sides of a triangle whose
// corners lie on rows ya <= yb <= yc: the short side (A to B above row yb, B to
// C from row yb down) into shortSide, the long edge A to C into longSide, one
// entry for each row of the window from ya to yc. Returns the long edge's step.
int64_t walkEdges(int32_t va, int32_t vb, int32_t vc, int32_t ya, int32_t yb, int32_t yc,
                  RowWindow window, int32_t* shortSide, int32_t* longSide);

// True when the long edge A to C, with its column step, lies left of B on
// B's row.
bool longEdgeOnLeft(const Corners& k, int64_t stepAC);

// The kit's draw page: written directly when it is mapped as memory large
// enough for the screen, otherwise through svgaPlotPixel and svgaDrawLine.
// Either way the pixels come out as the kit would write them.
struct KitPage {
  uint8_t* base = nullptr;  // nullptr: draw through the kit's calls
  uint32_t bytesPerLine = 0;
  uint8_t bytesPerPixel = 0;

  KitPage() {
    if (Display.SvgaDraw.drawBase != nullptr && Display.SvgaDraw.bytesPerPixel >= 1 &&
        Display.SvgaDraw.bytesPerPixel <= 4 && Display.SvgaDraw.width > Display.ScreenMaxX &&
        Display.SvgaDraw.height > Display.ScreenMaxY) {
      base = Display.SvgaDraw.drawBase;
      bytesPerLine = Display.SvgaDraw.bytesPerLine;
      bytesPerPixel = Display.SvgaDraw.bytesPerPixel;
    }
  }

  uint8_t* row(int32_t y) const { return base + static_cast<uint32_t>(y) * bytesPerLine; }

  // The pixel value's bytes, lowest first, as the kit stores them.
  static void store(uint8_t* at, uint8_t bytes, uint32_t colour) {
    if (std::endian::native == std::endian::little && bytes == 4) {
      std::memcpy(at, &colour, 4);
      return;
    }
    at[0] = static_cast<uint8_t>(colour);
    if (bytes > 1) at[1] = static_cast<uint8_t>(colour >> 8);
    if (bytes > 2) at[2] = static_cast<uint8_t>(colour >> 16);
    if (bytes > 3) at[3] = static_cast<uint8_t>(colour >> 24);
  }

  // count pixels from at, of the given size, shaded from shade (8.8 fixed
  // point) by step a pixel: each the low bytes of its shade's whole part.
  // Four-byte pixels take a loop of their own, where the size is known to
  // the compiler and every store is one whole pixel.
  static void shadeRun(uint8_t* at, uint8_t bytes, size_t count, int64_t shade, int64_t step) {
    if (bytes == 4) {
      for (size_t i = 0; i < count; ++i, shade += step) {
        store(at + i * 4, 4, static_cast<uint32_t>(shade >> 8));
      }
      return;
    }
    for (size_t i = 0; i < count; ++i, at += bytes, shade += step) {
      store(at, bytes, static_cast<uint32_t>(shade >> 8));
    }
  }

  void plot(int32_t x, int32_t y, uint32_t colour) const {
    if (base == nullptr) {
      svgaPlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
      return;
    }
    store(row(y) + static_cast<uint32_t>(x) * bytesPerPixel, bytesPerPixel, colour);
  }

  // Columns left to right inclusive of row y, as svgaDrawLine draws them.
  void span(int32_t left, int32_t right, int32_t y, uint32_t colour) const;
};

// The rasterisers of faces and lines on the rows of a window, with edge
// tables of the caller's (four, of one entry per screen row), so that bands of
// the screen can be drawn side by side; the drawing operations of the
// pipeline give the whole screen and the display's tables. The triangles
// test rejection themselves; none marks what it draws.
// Nowhere to draw in mode 0x13 before the FrameBuffer exists, nor without the
// first `count` edge tables (two for flat triangles, four for Gouraud).
bool canFill(int32_t* const* tables, int count);
bool lineDrawn(const Corner& p, const Corner& q);
void frameLine(const Corner& p, const Corner& q, RowWindow window);
void pageLine(const Corner& p, const Corner& q, RowWindow window, const KitPage& page);
void flatTriangle(const Triangle& t, int16_t colour, RowWindow window, int32_t* const* tables);
void gouraudTriangle(const Triangle& t, RowWindow window, int32_t* const* tables);
// flatTriangle of a triangle that is not rejected.
void flatShown(const Triangle& t, int16_t colour, RowWindow window, int32_t* const* tables);
// gouraudTriangle of a triangle that is not rejected.
void gouraudShown(const Triangle& t, RowWindow window, int32_t* const* tables);
// A Gouraud triangle on the whole screen, with what it draws marked, as
// fillGouraudTriangle draws a face's corners.
void fillGouraud(const Triangle& t);
void texturedTriangleVga(const Triangle& t, const TextureImage& texture, int32_t level,
                         RowWindow window, int32_t* const* tables);
void texturedTriangleSvga(const Triangle& t, const TextureImage& texture, int32_t level,
                          RowWindow window, int32_t* const* tables);

}  // namespace raster

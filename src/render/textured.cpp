// Affine texture-mapped triangles. Texel coordinates run down the left and right
// sides in 16.16 fixed point and across each row; the bottom row is left out and
// each span includes both its end columns.
#include "render/textured.h"

#include <algorithm>

#include "display/palette.h"
#include "formats/tga.h"
#include "render/narrow_edges.h"
#include "render/rasterisers_common.h"

using raster::Corner;
using raster::Corners;
using raster::KitPage;
using raster::RowWindow;
using raster::stepOf;
using raster::Triangle;

namespace {

// The texel grid of an image: nothing is drawn from an image without pixels,
// and every read is kept inside them.
struct Texels {
  const uint8_t* pixels;
  int64_t width;
  int64_t height;

  // Column u >> 16 of row v >> 16, clamped to the image: a coordinate of
  // exactly 1.0 reads the last column or row.
  uint8_t at(int64_t u, int64_t v) const {
    const int64_t column = std::clamp<int64_t>(u >> 16, 0, width - 1);
    const int64_t row = std::clamp<int64_t>(v >> 16, 0, height - 1);
    return pixels[row * width + column];
  }
};

bool texelsOf(const TextureImage& texture, Texels& texels) {
  const int16_t width = static_cast<int16_t>(texture.header.width);
  const int16_t height = static_cast<int16_t>(texture.header.height);
  if (width <= 0 || height <= 0) return false;
  if (texture.pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  texels = {texture.pixels.data(), width, height};
  return true;
}

// The LiteTable row of a light level (rows 0 to 32 exist).
const uint8_t* liteRow(int32_t level) {
  return LiteTable + std::clamp<int32_t>(level, 0, 32) * 256;
}

// One row of the triangle: the columns come from the edge tables, the texel
// coordinates from the left and right sides on this row.
struct Span {
  int32_t left;
  int32_t width;  // pixels are columns left to left + width
  int64_t u, v;
  int64_t stepU, stepV;
};

// Clamps the row's span to the screen (writing the clamped ends back into the
// tables) and carries the texel coordinates to its first column. False when the
// row has no pixel on the screen.
bool clipSpan(int32_t* leftColumn, int32_t* rightColumn, int32_t row, int64_t uL, int64_t vL,
              int64_t uR, int64_t vR, Span& span) {
  int32_t left = leftColumn[row];
  int32_t right = rightColumn[row];
  const int64_t width = int64_t{right} - left;
  span.stepU = width != 0 ? (uR - uL) / width : 0;
  span.stepV = width != 0 ? (vR - vL) / width : 0;
  span.u = uL;
  span.v = vL;
  if (right > Display.ScreenMaxX) right = Display.ScreenMaxX;
  const int32_t start = std::max(left, 0);
  if (right - start >= 0 && left < 0) {
    // The texel the span reaches at column 0.
    span.u += int64_t{-left} * span.stepU;
    span.v += int64_t{-left} * span.stepV;
  }
  left = start;
  rightColumn[row] = right;
  leftColumn[row] = left;
  span.left = left;
  span.width = right - left;
  return span.width >= 0;
}

// Texel coordinates of corners within 2^30 of 0: the difference of two fits
// in 32 bits, and so does every side value and span step between them.
constexpr int64_t kNarrowTexel = int64_t{1} << 30;

// The walk of walkWide for narrow corners and texel coordinates: the edge
// values and the sides' texel coordinates in 32-bit arithmetic (which wraps
// only beyond the last row), no edge tables, and the divisions through
// double. The spans come out exactly as walkWide makes them.
template <typename DrawSpan>
void walkNarrow(const Corners& k, const Texels& texels, RowWindow window, DrawSpan draw) {
  const int32_t ya = k.a->screenY, yb = k.b->screenY, yc = k.c->screenY;
  const auto u = [&](const Corner* p) {
    return static_cast<int32_t>(int64_t{p->texU} * texels.width);
  };
  const auto v = [&](const Corner* p) {
    return static_cast<int32_t>(int64_t{p->texV} * texels.height);
  };
  const int32_t maxX = Display.ScreenMaxX;
  // clipSpan on one row's values: the columns and texel coordinates on the
  // left and the right side.
  const auto row = [&](int32_t y, int32_t left, int32_t fullRight, int32_t uL, int32_t vL,
                       int32_t uR, int32_t vR) {
    const int32_t right = std::min(fullRight, maxX);
    const int32_t start = std::max(left, 0);
    if (right - start < 0) return;
    Span span{start, right - start, uL, vL, 0, 0};
    // Steps only where a second pixel or the clipped start uses them.
    if (span.width > 0 || left < 0) {
      const int32_t width = fullRight - left;
      if (width != 0) {
        const raster::Divisor d(width);
        span.stepU = d(uR - uL);
        span.stepV = d(vR - vL);
      }
      if (left < 0) {
        // The texel the span reaches at column 0.
        span.u += int64_t{-left} * span.stepU;
        span.v += int64_t{-left} * span.stepV;
      }
    }
    draw(y, span);
  };

  if (raster::overAtMostTwoRows(k)) {
    // Only row ya, when C lies on the next: the long edge at A, the short side
    // at B when A and B share the row and at A otherwise; the long edge lies
    // left when its column on B's row (A's, or C's one step down) is less
    // than B's.
    if (yc == ya || ya < window.first || ya > window.last) return;
    const Corner* side = yb == ya ? k.b : k.a;
    const bool longLeft = raster::longEndOfOnlySpan(k)->screenX < k.b->screenX;
    const Corner* l = longLeft ? k.a : side;
    const Corner* r = longLeft ? side : k.a;
    row(ya, l->screenX, r->screenX, u(l), v(l), u(r), v(r));
    return;
  }

  const raster::NarrowRows rows(k);
  const raster::NarrowSteps x = raster::narrowSteps(rows, k.a->screenX, k.b->screenX, k.c->screenX);
  const bool longLeft = raster::narrowLongEdgeOnLeft(k, x);
  const int32_t ua = u(k.a), ub = u(k.b), uc = u(k.c);
  const int32_t va = v(k.a), vb = v(k.b), vc = v(k.c);
  // stepOf along each side; a side over one row needs no division, and one
  // over no row is never walked.
  const auto step = [](int32_t difference, int32_t rowsSpanned, const raster::Divisor& d) {
    return static_cast<uint32_t>(rowsSpanned > 1 ? d(difference) : difference);
  };
  const uint32_t duAB = step(ub - ua, yb - ya, rows.ab), dvAB = step(vb - va, yb - ya, rows.ab);
  const uint32_t duAC = step(uc - ua, yc - ya, rows.ac), dvAC = step(vc - va, yc - ya, rows.ac);
  const uint32_t duBC = step(uc - ub, yc - yb, rows.bc), dvBC = step(vc - vb, yc - yb, rows.bc);

  // Rows ya to yc - 1 in the window; the short side restarts exactly at B
  // on B's row.
  int32_t y = std::max(ya, window.first);
  const int32_t last = std::min(yc - 1, window.last);
  if (y > last) return;
  const auto skipA = static_cast<uint32_t>(y - ya);
  uint32_t longX = raster::fixedOf(k.a->screenX) + skipA * x.ac;
  uint32_t longU = static_cast<uint32_t>(ua) + skipA * duAC;
  uint32_t longV = static_cast<uint32_t>(va) + skipA * dvAC;
  // The short side on row y: from A above B's row, from B on and below it.
  uint32_t shortX, shortU, shortV, stepX, stepU, stepV;
  const auto startShort = [&](int32_t onRow) {
    const bool upper = onRow < yb;
    const Corner* from = upper ? k.a : k.b;
    const auto skip = static_cast<uint32_t>(onRow - from->screenY);
    stepX = upper ? x.ab : x.bc;
    stepU = upper ? duAB : duBC;
    stepV = upper ? dvAB : dvBC;
    shortX = raster::fixedOf(from->screenX) + skip * stepX;
    shortU = static_cast<uint32_t>(upper ? ua : ub) + skip * stepU;
    shortV = static_cast<uint32_t>(upper ? va : vb) + skip * stepV;
  };
  startShort(y);
  for (; y <= last; ++y) {
    if (y == yb) startShort(y);
    if (longLeft) {
      row(y, raster::wholeOf(longX), raster::wholeOf(shortX), static_cast<int32_t>(longU),
          static_cast<int32_t>(longV), static_cast<int32_t>(shortU), static_cast<int32_t>(shortV));
    } else {
      row(y, raster::wholeOf(shortX), raster::wholeOf(longX), static_cast<int32_t>(shortU),
          static_cast<int32_t>(shortV), static_cast<int32_t>(longU), static_cast<int32_t>(longV));
    }
    shortX += stepX;
    shortU += stepU;
    shortV += stepV;
    longX += x.ac;
    longU += duAC;
    longV += dvAC;
  }
}

// Walks the triangle row by row and hands each visible row's span to draw,
// through the edge tables in 64-bit arithmetic.
template <typename DrawSpan>
void walkWide(const Corners& k, const Texels& texels, RowWindow window, int32_t* const* tables,
              DrawSpan draw) {
  const int32_t ya = k.a->screenY;
  const int32_t yb = k.b->screenY;
  const int32_t yc = k.c->screenY;
  const int64_t stepAC = raster::walkEdges(k.a->screenX, k.b->screenX, k.c->screenX, ya, yb, yc,
                                           window, tables[0], tables[1]);
  const bool longLeft = raster::longEdgeOnLeft(k, stepAC);
  int32_t* leftColumn = tables[longLeft ? 1 : 0];
  int32_t* rightColumn = tables[longLeft ? 0 : 1];

  // Texel coordinates of the corners in 16.16.
  const int64_t ua = int64_t{k.a->texU} * texels.width;
  const int64_t va = int64_t{k.a->texV} * texels.height;
  const int64_t ub = int64_t{k.b->texU} * texels.width;
  const int64_t vb = int64_t{k.b->texV} * texels.height;
  const int64_t uc = int64_t{k.c->texU} * texels.width;
  const int64_t vc = int64_t{k.c->texV} * texels.height;
  const int64_t duAB = stepOf(ub - ua, yb - ya);
  const int64_t dvAB = stepOf(vb - va, yb - ya);
  const int64_t duAC = stepOf(uc - ua, yc - ya);
  const int64_t dvAC = stepOf(vc - va, yc - ya);
  const int64_t duBC = stepOf(uc - ub, yc - yb);
  const int64_t dvBC = stepOf(vc - vb, yc - yb);

  // A side of the triangle: its corner (u0, v0) on row y0 and its steps.
  struct Side {
    int64_t u0, v0, du, dv;
    int32_t y0;
  };
  // The rows of one part, each side gaining one step per row; rows above the
  // window are stepped over in one multiplication.
  auto run = [&](raster::Rows rows, const Side& leftSide, const Side& rightSide) {
    if (rows.first > rows.last) return;
    int64_t uL = leftSide.u0 + (rows.first - leftSide.y0) * leftSide.du;
    int64_t vL = leftSide.v0 + (rows.first - leftSide.y0) * leftSide.dv;
    int64_t uR = rightSide.u0 + (rows.first - rightSide.y0) * rightSide.du;
    int64_t vR = rightSide.v0 + (rows.first - rightSide.y0) * rightSide.dv;
    for (int32_t row = rows.first; row <= rows.last; ++row) {
      Span span;
      if (clipSpan(leftColumn, rightColumn, row, uL, vL, uR, vR, span)) draw(row, span);
      uL += leftSide.du;
      vL += leftSide.dv;
      uR += rightSide.du;
      vR += rightSide.dv;
    }
  };

  const Side longEdge{ua, va, duAC, dvAC, ya};
  // Upper part, rows ya to yb - 1: the long edge A to C on one side, A to B on
  // the other.
  const raster::Rows upper = raster::windowRows(ya, yb - 1, window);
  const Side upperShort{ua, va, duAB, dvAB, ya};
  run(upper, longLeft ? longEdge : upperShort, longLeft ? upperShort : longEdge);
  // Lower part, rows yb to yc - 1: the short side starts again exactly at B,
  // the long edge goes on.
  const raster::Rows lower = raster::windowRows(yb, yc - 1, window);
  const Side lowerShort{ub, vb, duBC, dvBC, yb};
  run(lower, longLeft ? longEdge : lowerShort, longLeft ? lowerShort : longEdge);
}

// Walks the triangle row by row and hands each visible row's span to draw.
template <typename DrawSpan>
void walkTriangle(const Triangle& t, const Texels& texels, RowWindow window, int32_t* const* tables,
                  DrawSpan draw) {
  Corners k = raster::sortByRow(t);
  // A flat top runs left to right.
  if (k.a->screenY == k.b->screenY && k.a->screenX > k.b->screenX) std::swap(k.a, k.b);
  const auto narrowTexel = [&](const Corner* p) {
    const int64_t u = int64_t{p->texU} * texels.width;
    const int64_t v = int64_t{p->texV} * texels.height;
    return u > -kNarrowTexel && u < kNarrowTexel && v > -kNarrowTexel && v < kNarrowTexel;
  };
  if (raster::allNarrow(k.a->screenX, k.b->screenX, k.c->screenX, k.a->screenY, k.b->screenY,
                        k.c->screenY) &&
      narrowTexel(k.a) && narrowTexel(k.b) && narrowTexel(k.c)) {
    walkNarrow(k, texels, window, draw);
  } else {
    walkWide(k, texels, window, tables, draw);
  }
}

// Whether a triangle can be drawn at all, and its texels.
bool prepare(const Triangle& t, const TextureImage& texture, int32_t* const* tables,
             Texels& texels) {
  if (raster::rejected(t)) return false;
  if (tables[0] == nullptr || tables[1] == nullptr) return false;
  return texelsOf(texture, texels);
}

}  // namespace

namespace raster {

void texturedTriangleVga(const Triangle& t, const TextureImage& texture, int32_t level,
                         RowWindow window, int32_t* const* tables) {
  Texels texels;
  if (Display.FrameBuffer == nullptr || !prepare(t, texture, tables, texels)) return;
  const uint8_t* lite = liteRow(level);
  walkTriangle(t, texels, window, tables, [&](int32_t row, Span span) {
    uint8_t* at = Display.FrameBuffer + Display.RowOffsets[row] + span.left;
    for (int32_t i = 0; i <= span.width; ++i) {
      at[i] = lite[texels.at(span.u, span.v)];
      span.u += span.stepU;
      span.v += span.stepV;
    }
  });
}

void texturedTriangleSvga(const Triangle& t, const TextureImage& texture, int32_t level,
                          RowWindow window, int32_t* const* tables) {
  Texels texels;
  if (!prepare(t, texture, tables, texels)) return;
  const KitPage page;
  if (Display.VideoMode == kModeSvga640) {
    // A palette index from the LiteTable, widened with zeros.
    const uint8_t* lite = liteRow(level);
    walkTriangle(t, texels, window, tables, [&](int32_t row, Span span) {
      if (page.base != nullptr && page.bytesPerPixel == 1) {
        uint8_t* at = page.row(row) + span.left;
        for (int32_t i = 0; i <= span.width; ++i) {
          at[i] = lite[texels.at(span.u, span.v)];
          span.u += span.stepU;
          span.v += span.stepV;
        }
        return;
      }
      for (int32_t i = 0; i <= span.width; ++i) {
        page.plot(span.left + i, row, lite[texels.at(span.u, span.v)]);
        span.u += span.stepU;
        span.v += span.stepV;
      }
    });
    return;
  }
  // Direct colour: the texel's palette entry scaled from 6 to 8 bits and darkened
  // to the level, then packed for the mode.
  const float scale = static_cast<float>(std::clamp<int32_t>(level, 0, 32) / 32.0 * 4.0);
  int lastTexel = -1;
  uint32_t lastColour = 0;
  auto colourOf = [&](uint8_t texel) {
    if (texel != lastTexel) {
      const uint8_t* entry = texture.palette[texel];
      const auto channel = [scale](uint8_t value) {
        return static_cast<uint8_t>(static_cast<int32_t>(value * scale));
      };
      lastColour = svgaPackColour(channel(entry[0]), channel(entry[1]), channel(entry[2]));
      lastTexel = texel;
    }
    return lastColour;
  };
  walkTriangle(t, texels, window, tables, [&](int32_t row, Span span) {
    if (page.base != nullptr) {
      const uint8_t bytes = page.bytesPerPixel;
      uint8_t* at = page.row(row) + static_cast<uint32_t>(span.left) * bytes;
      for (int32_t i = 0; i <= span.width; ++i, at += bytes) {
        KitPage::store(at, bytes, colourOf(texels.at(span.u, span.v)));
        span.u += span.stepU;
        span.v += span.stepV;
      }
      return;
    }
    for (int32_t i = 0; i <= span.width; ++i) {
      page.plot(span.left + i, row, colourOf(texels.at(span.u, span.v)));
      span.u += span.stepU;
      span.v += span.stepV;
    }
  });
}

}  // namespace raster

void fillTexturedTriangleVga(const Face& face, const TextureImage& texture, int32_t level) {
  const Triangle t = raster::triangleOf(face);
  if (raster::rejected(t)) return;
  raster::markTriangle(t);
  raster::texturedTriangleVga(t, texture, level, raster::screenWindow(), Display.EdgeTables);
}

void fillTexturedTriangleSvga(const Face& face, const TextureImage& texture, int32_t level) {
  const Triangle t = raster::triangleOf(face);
  if (raster::rejected(t)) return;
  raster::markTriangle(t);
  raster::texturedTriangleSvga(t, texture, level, raster::screenWindow(), Display.EdgeTables);
}

TexturedTriangleFunction TexturedTriangleRoutine = nullptr;

void chooseTexturedTriangleRoutine(int16_t mode) {
  TexturedTriangleRoutine = mode == kModeVga ? fillTexturedTriangleVga : fillTexturedTriangleSvga;
}

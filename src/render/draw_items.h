// What a frame draws, one item at a time in the painter's order: a face's
// triangle or lines with their lighting done. An item names its corners in
// its object's projected corners, which hold all that a rasteriser reads of a
// vertex, so that bands of the screen can each draw it on their own rows, on
// any thread.
#pragma once

#include <cstdint>

#include "render/rasterisers_common.h"
#include "scene/scene_point.h"
#include "scene/vector3.h"

struct Face;
struct MeshObject;
struct ScenePoint;
struct TextureImage;

namespace frame_draw {

// A vertex as the frame draws it, in 32 bytes: its corner (screen position,
// shade and texel coordinates), whether it has a vertex normal, its depth and
// its world position.
struct ProjectedCorner {
  int16_t screenX, screenY, shade;
  bool hasNormal;
  int32_t texU, texV;
  float depth;
  Vector3 world;

  raster::Corner corner() const { return {screenX, screenY, shade, texU, texV}; }
};
inline ProjectedCorner projectedOf(const ScenePoint& vertex) {
  return {vertex.screenX, vertex.screenY, vertex.shade,  vertex.normalPoint != kNoNormalPoint,
          vertex.texU,    vertex.texV,    vertex.view.z, vertex.world};
}

enum class ItemKind : uint8_t { kLines, kFlat, kGouraud, kTexturedVga, kTexturedSvga };
inline bool isTextured(ItemKind kind) {
  return kind == ItemKind::kTexturedVga || kind == ItemKind::kTexturedSvga;
}

struct DrawItem {
  uint16_t a, b, c;   // the face's corners
  int16_t shades[3];  // the corners' Gouraud shades, unless they are the corners' own
  int16_t value;      // the flat colour or the texture level
  ItemKind kind;
  bool ownShades;  // the shades are those the projected corners hold
};

// The part of the screen an item can draw on: columns x0 to x1 of rows y0 to
// y1, all on the screen.
struct ItemBox {
  int16_t x0, y0, x1, y1;
};

// The rows of a box as one word, the top one in the low half.
inline uint32_t rowsOf(const ItemBox& box) {
  return static_cast<uint32_t>(box.y0) | static_cast<uint32_t>(box.y1) << 16;
}

// What drawFace draws for a face that passed the tests, lit as it lights it,
// with its box; false when that is nothing (a face wholly off the screen,
// lines with no end on it, a shading mode that draws nothing). corners are
// the object's vertices projected. The corners' shade fields are left alone:
// the item holds the shades. With shadesLit, the corners lit with their
// vertex normals take the shade their projected corners hold (lit for this
// frame). With flatLit false, a flat item's colour is left to the caller
// (value 0), who lights many faces at once with the frame's kernels.
bool itemOfFace(const MeshObject& object, const ProjectedCorner* corners, const Face& face,
                DrawItem& item, ItemBox& box, bool shadesLit = false, bool flatLit = true);
// Whether plotDot draws the vertex, and the box of its dot.
bool dotOnScreen(const ScenePoint& vertex, ItemBox& box);

// Draws the item's pixels on the rows of the window, with edge tables of the
// calling thread's own; texture is the face's, for a textured item. The
// surface must be plain memory: the FrameBuffer, or a draw page the kit maps
// as memory.
void drawItem(const DrawItem& item, const ProjectedCorner* corners, const TextureImage* texture,
              raster::RowWindow window, int32_t* const* tables);
// The dot plotDot draws at a corner, in the colour given, on the window's rows.
void drawDot(const raster::Corner& corner, uint8_t colour, raster::RowWindow window);

}  // namespace frame_draw

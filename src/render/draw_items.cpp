// Items of a frame: made from faces as the pipeline's drawing operations
// would draw them, and drawn on a window of rows.
#include "render/draw_items.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "display/video.h"
#include "formats/tga.h"
#include "render/lighting.h"
#include "render/shading_modes.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"

namespace frame_draw {

namespace {

// The box of a triangle's corners, unclipped.
struct Extent {
  int32_t x0, y0, x1, y1;
};
Extent extentOf(const raster::Triangle& t) {
  return {std::min({t.a.screenX, t.b.screenX, t.c.screenX}),
          std::min({t.a.screenY, t.b.screenY, t.c.screenY}),
          std::max({t.a.screenX, t.b.screenX, t.c.screenX}),
          std::max({t.a.screenY, t.b.screenY, t.c.screenY})};
}

// Writes the box in one 64-bit store. Its reader loads it whole or in
// halves soon after; four 16-bit stores would not forward to such a load and
// it would wait for them to reach the cache.
void storeBox(ItemBox& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  static_assert(sizeof(ItemBox) == sizeof(uint64_t) && std::endian::native == std::endian::little);
  const uint64_t bits = static_cast<uint64_t>(static_cast<uint16_t>(x0)) |
                        static_cast<uint64_t>(static_cast<uint16_t>(y0)) << 16 |
                        static_cast<uint64_t>(static_cast<uint16_t>(x1)) << 32 |
                        static_cast<uint64_t>(static_cast<uint16_t>(y1)) << 48;
  std::memcpy(&box, &bits, sizeof bits);
}

// raster::rejected, and the box of a triangle that is not, clipped to the
// screen.
bool boxOfShown(const raster::Triangle& t, ItemBox& box) {
  const Extent e = extentOf(t);
  const int32_t maxX = Display.ScreenMaxX, maxY = Display.ScreenMaxY;
  if (e.x0 > maxX || e.y0 > maxY || e.x1 < 0 || e.y1 < 0) return false;
  storeBox(box, std::max(e.x0, 0), std::max(e.y0, 0), std::min(e.x1, maxX), std::min(e.y1, maxY));
  return true;
}

bool gouraudItem(const MeshObject& object, const ProjectedCorner* corners, const Face& face,
                 const raster::Triangle& t, DrawItem& item, ItemBox& box, bool shadesLit) {
  if (!boxOfShown(t, box)) return false;
  // The corners' own shades when they are this frame's; otherwise lit here.
  item.ownShades = shadesLit && face.shadingMode != kModeGouraudFaceNormal &&
                   corners[face.vertexA].hasNormal && corners[face.vertexB].hasNormal &&
                   corners[face.vertexC].hasNormal;
  if (!item.ownShades) gouraudShadesOf(object, face, item.shades);
  item.kind = ItemKind::kGouraud;
  return true;
}

// The three edges AB, BC and CA, each drawn only with both its ends on the
// screen.
bool linesItem(const raster::Triangle& t, DrawItem& item, ItemBox& box) {
  item.kind = ItemKind::kLines;
  const raster::Corner* const ends[3] = {&t.a, &t.b, &t.c};
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const raster::Corner& p = *ends[i];
    const raster::Corner& q = *ends[(i + 1) % 3];
    if (!raster::lineDrawn(p, q)) continue;
    const ItemBox line{std::min(p.screenX, q.screenX), std::min(p.screenY, q.screenY),
                       std::max(p.screenX, q.screenX), std::max(p.screenY, q.screenY)};
    box = any ? ItemBox{std::min(box.x0, line.x0), std::min(box.y0, line.y0),
                        std::max(box.x1, line.x1), std::max(box.y1, line.y1)}
              : line;
    any = true;
  }
  return any;
}

// The triangle of an item, with the shades it is drawn with.
raster::Triangle triangleOf(const DrawItem& item, const ProjectedCorner* corners) {
  raster::Triangle t{corners[item.a].corner(), corners[item.b].corner(), corners[item.c].corner()};
  if (!item.ownShades) {
    t.a.shade = item.shades[0];
    t.b.shade = item.shades[1];
    t.c.shade = item.shades[2];
  }
  return t;
}

}  // namespace

bool itemOfFace(const MeshObject& object, const ProjectedCorner* corners, const Face& face,
                DrawItem& item, ItemBox& box, bool shadesLit, bool flatLit) {
  item.a = face.vertexA;
  item.b = face.vertexB;
  item.c = face.vertexC;
  item.value = 0;
  item.ownShades = true;
  const raster::Triangle t{corners[face.vertexA].corner(), corners[face.vertexB].corner(),
                           corners[face.vertexC].corner()};
  switch (face.shadingMode) {
    case 2:
      return linesItem(t, item, box);
    case 3:
    case 4:
      if (!boxOfShown(t, box)) return false;
      item.kind = ItemKind::kFlat;
      if (flatLit) item.value = flatColourAt(corners[face.vertexA].world, face);
      return true;
    case 5:
    case 6:
    case 7:
      return gouraudItem(object, corners, face, t, item, box, shadesLit);
    case 9:
    case 10:
      // Without a texture, shaded as Gouraud.
      if (face.texture == nullptr) {
        return gouraudItem(object, corners, face, t, item, box, shadesLit);
      }
      if (TexturedTriangleRoutine == nullptr) return false;
      if (!boxOfShown(t, box)) return false;
      item.kind = TexturedTriangleRoutine == fillTexturedTriangleVga ? ItemKind::kTexturedVga
                                                                     : ItemKind::kTexturedSvga;
      // Levels lie from 0 to 32.
      item.value = static_cast<int16_t>(
          std::clamp<int32_t>(textureLevelAt(corners[face.vertexA].world, face), -1, 33));
      return true;
    default:
      return false;
  }
}

bool dotOnScreen(const ScenePoint& vertex, ItemBox& box) {
  if (!(vertex.view.z > 0.0f)) return false;
  if (vertex.screenY < 0 || vertex.screenY > Display.ScreenMaxY) return false;
  if (vertex.screenX < 0 || vertex.screenX > Display.ScreenMaxX) return false;
  storeBox(box, vertex.screenX, vertex.screenY, vertex.screenX, vertex.screenY);
  return true;
}

void drawItem(const DrawItem& item, const ProjectedCorner* corners, const TextureImage* texture,
              raster::RowWindow window, int32_t* const* tables) {
  const raster::Triangle t = triangleOf(item, corners);
  switch (item.kind) {
    case ItemKind::kLines:
      if (Display.VideoMode == kModeVga) {
        raster::frameLine(t.a, t.b, window);
        raster::frameLine(t.b, t.c, window);
        raster::frameLine(t.c, t.a, window);
      } else {
        const raster::KitPage page;
        raster::pageLine(t.a, t.b, window, page);
        raster::pageLine(t.b, t.c, window, page);
        raster::pageLine(t.c, t.a, window, page);
      }
      break;
    case ItemKind::kFlat:
      raster::flatTriangle(t, item.value, window, tables);
      break;
    case ItemKind::kGouraud:
      raster::gouraudTriangle(t, window, tables);
      break;
    case ItemKind::kTexturedVga:
      raster::texturedTriangleVga(t, *texture, item.value, window, tables);
      break;
    case ItemKind::kTexturedSvga:
      raster::texturedTriangleSvga(t, *texture, item.value, window, tables);
      break;
  }
}

void drawDot(const raster::Corner& corner, uint8_t colour, raster::RowWindow window) {
  const int32_t x = corner.screenX, y = corner.screenY;
  if (y < window.first || y > window.last) return;
  if (Display.VideoMode == kModeVga) {
    Display.FrameBuffer[Display.RowOffsets[y] + x] = colour;
  } else {
    // The low byte read as signed and widened with its sign, as plotDot
    // hands it to the kit.
    raster::KitPage().plot(
        x, y, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(colour))));
  }
}

}  // namespace frame_draw

// Items of a frame: made from faces and dots as the pipeline's drawing
// operations would draw them, and drawn on a window of rows.
#include "render/draw_items.h"

#include <algorithm>

#include "display/video.h"
#include "formats/tga.h"
#include "render/lighting.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/scene_point.h"

namespace frame_draw {

namespace {

constexpr uint8_t kLineColour = 255;

// Declared ahead because itemOfFace, which calls it, comes first. It fills in everything but
// item.rows, and expects the caller to have cleared texture and value.
bool itemWithoutRows(const Face& face, DrawItem& item, ItemBox& box, bool shadesLit);

// The box of a triangle that is not rejected, clipped to the screen.
ItemBox boxOf(const raster::Triangle& t) {
  // Clamping in 32 bits before narrowing keeps the result within 0 to most. With a ScreenMaxX of
  // 319, corners spanning -20 to 700 give columns 0 to 319.
  const auto clip = [](int32_t v, int32_t most) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, 0, most));
  };
  return {clip(std::min({t.a.screenX, t.b.screenX, t.c.screenX}), Display.ScreenMaxX),
          clip(std::min({t.a.screenY, t.b.screenY, t.c.screenY}), Display.ScreenMaxY),
          clip(std::max({t.a.screenX, t.b.screenX, t.c.screenX}), Display.ScreenMaxX),
          clip(std::max({t.a.screenY, t.b.screenY, t.c.screenY}), Display.ScreenMaxY)};
}

// Faces of this mode are lit by gouraudShadesOf even when shadesLit is set, so the shades held by
// their vertices are not used for them.
constexpr int16_t kModeGouraudFaceNormal = 6;

bool gouraudItem(const Face& face, DrawItem& item, ItemBox& box, bool shadesLit) {
  item.corners = raster::triangleOf(face);
  // Rejected before any lighting is worked out; item.corners is already overwritten by then, but
  // box is not.
  if (raster::rejected(item.corners)) return false;
  // The corners' own shades when they are this frame's (triangleOf took
  // them); otherwise lit here.
  const bool ownShades = shadesLit && face.shadingMode != kModeGouraudFaceNormal &&
                         face.vertexA->normalPoint != nullptr &&
                         face.vertexB->normalPoint != nullptr &&
                         face.vertexC->normalPoint != nullptr;
  // One corner without a normal point is enough to have all three shades replaced.
  if (!ownShades) {
    int16_t shades[3];
    gouraudShadesOf(face, shades);
    item.corners.a.shade = shades[0];
    item.corners.b.shade = shades[1];
    item.corners.c.shade = shades[2];
  }
  item.kind = ItemKind::kGouraud;
  box = boxOf(item.corners);
  return true;
}

// The three edges AB, BC and CA, each drawn only with both its ends on the
// screen.
bool linesItem(const Face& face, DrawItem& item, ItemBox& box) {
  item.corners = raster::triangleOf(face);
  item.kind = ItemKind::kLines;
  const raster::Corner* const ends[3] = {&item.corners.a, &item.corners.b, &item.corners.c};
  // Tells whether box holds anything yet: the caller's box may be uninitialised, so the first
  // drawn edge must set it and later ones widen it.
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const raster::Corner& p = *ends[i];
    const raster::Corner& q = *ends[(i + 1) % 3];
    if (!raster::lineDrawn(p, q)) continue;
    const ItemBox line{std::min(p.screenX, q.screenX), std::min(p.screenY, q.screenY),
                       std::max(p.screenX, q.screenX), std::max(p.screenY, q.screenY)};
    // An edge from (10,20) to (30,5) gives the box 10,5 to 30,20; a further one from (30,5) to
    // (50,40) widens it to 10,5 to 50,40.
    box = any ? ItemBox{std::min(box.x0, line.x0), std::min(box.y0, line.y0),
                        std::max(box.x1, line.x1), std::max(box.y1, line.y1)}
              : line;
    any = true;
  }
  return any;
}

}  // namespace

uint32_t rowsOf(const ItemBox& box) {
  // Rows 10 and 20 pack to 20 * 65536 + 10 = 1310730. Both must be non-negative: a negative y0
  // would spread its sign bits over the upper half.
  return static_cast<uint32_t>(box.y0) | static_cast<uint32_t>(box.y1) << 16;
}

// On false the item may be partly written and the box unset, so neither may be used.
bool itemOfFace(const Face& face, DrawItem& item, ItemBox& box, bool shadesLit) {
  // Cleared first because only some kinds set these, and a reused item would otherwise keep its
  // last face's texture or value.
  item.texture = nullptr;
  item.value = 0;
  if (!itemWithoutRows(face, item, box, shadesLit)) return false;
  item.rows = rowsOf(box);
  return true;
}

namespace {

bool itemWithoutRows(const Face& face, DrawItem& item, ItemBox& box, bool shadesLit) {
  switch (face.shadingMode) {
    case 2:
      return linesItem(face, item, box);
    case 3:
    case 4:
      item.corners = raster::triangleOf(face);
      if (raster::rejected(item.corners)) return false;
      item.kind = ItemKind::kFlat;
      item.value = flatColourOf(face);
      box = boxOf(item.corners);
      return true;
    // The three modes give the same kind of item; gouraudItem looks at the mode again only to
    // choose where the shades come from.
    case 5:
    case 6:
    case 7:
      return gouraudItem(face, item, box, shadesLit);
    case 9:
    case 10:
      // Without a texture, shaded as Gouraud.
      if (face.texture == nullptr) return gouraudItem(face, item, box, shadesLit);
      // With no routine set a textured face draws nothing, while one without a texture has already
      // gone to gouraudItem.
      if (TexturedTriangleRoutine == nullptr) return false;
      item.corners = raster::triangleOf(face);
      if (raster::rejected(item.corners)) return false;
      // The routine is compared here, not called: drawItem later goes by the kind alone.
      item.kind = TexturedTriangleRoutine == fillTexturedTriangleVga ? ItemKind::kTexturedVga
                                                                     : ItemKind::kTexturedSvga;
      // Borrowed, not copied: the image must outlive the item. The level is clamped to one step
      // beyond its range at either end, so that narrowing cannot wrap it: 40000 becomes 33, not
      // -25536.
      item.texture = face.texture;
      // Levels lie from 0 to 32.
      item.value = static_cast<int16_t>(std::clamp<int32_t>(textureLevelOf(face), -1, 33));
      box = boxOf(item.corners);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool itemOfDot(const ScenePoint& vertex, uint8_t colour, DrawItem& item, ItemBox& box) {
  // Written as a negated comparison so that a NaN depth is refused too.
  if (!(vertex.view.z > 0.0f)) return false;
  if (vertex.screenY < 0 || vertex.screenY > Display.ScreenMaxY) return false;
  if (vertex.screenX < 0 || vertex.screenX > Display.ScreenMaxX) return false;
  // Only corner a is set; b and c keep whatever they held, and drawItem does not read them for a
  // dot.
  item.corners.a = raster::cornerOf(vertex);
  item.texture = nullptr;
  item.value = colour;
  item.kind = ItemKind::kDot;
  box = {vertex.screenX, vertex.screenY, vertex.screenX, vertex.screenY};
  item.rows = rowsOf(box);
  return true;
}

// The item is only read, so the same one can be drawn once for each window. The edge tables serve
// the filled triangles; lines and dots do without them.
void drawItem(const DrawItem& item, raster::RowWindow window, int32_t* const* tables) {
  const raster::Triangle& t = item.corners;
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
      raster::flatTriangle(t, static_cast<int16_t>(item.value), window, tables);
      break;
    case ItemKind::kGouraud:
      raster::gouraudTriangle(t, window, tables);
      break;
    case ItemKind::kTexturedVga:
      // The texture is dereferenced unchecked, relying on itemWithoutRows to make textured items
      // only for faces that have one.
      raster::texturedTriangleVga(t, *item.texture, item.value, window, tables);
      break;
    case ItemKind::kTexturedSvga:
      raster::texturedTriangleSvga(t, *item.texture, item.value, window, tables);
      break;
    case ItemKind::kDot: {
      const int32_t x = t.a.screenX, y = t.a.screenY;
      // Both ends of the window are inclusive. Columns need no test here, since itemOfDot has
      // already refused dots off the screen.
      if (y < window.first || y > window.last) break;
      // Colour 255 is stored as 255 in the frame buffer, but reaches the kit's plot as 0xFFFFFFFF;
      // colours up to 127 are the same in both.
      const uint8_t low = static_cast<uint8_t>(item.value);
      if (Display.VideoMode == kModeVga) {
        Display.FrameBuffer[Display.RowOffsets[y] + x] = low;
      } else {
        // The low byte read as signed and widened with its sign, as plotDot
        // hands it to the kit.
        raster::KitPage().plot(
            x, y, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(low))));
      }
      break;
    }
  }
}

}  // namespace frame_draw

// What a frame draws, one item at a time in the painter's order: a face's
// triangle or lines with their lighting done, or a dot. An item holds all
// that its rasteriser reads, so that bands of the screen can each draw it on
// their own rows, on any thread.
#pragma once

#include <cstdint>

#include "render/rasterisers_common.h"

struct Face;
struct ScenePoint;
struct TextureImage;

namespace frame_draw {

enum class ItemKind : uint8_t { kLines, kFlat, kGouraud, kTexturedVga, kTexturedSvga, kDot };

struct DrawItem {
  raster::Triangle corners;  // a dot's position is corner a
  const TextureImage* texture;
  uint32_t rows;  // the rows of its box, the top one in the low half
  int16_t value;  // the flat colour, the texture level or the dot's colour
  ItemKind kind;
};

// The part of the screen an item can draw on: columns x0 to x1 of rows y0 to
// y1, all on the screen.
struct ItemBox {
  int16_t x0, y0, x1, y1;
};

// The rows of a box as one word, the top one in the low half.
uint32_t rowsOf(const ItemBox& box);

// What drawFace draws for a face that passed the tests, lit as it lights it,
// with the rows of its box; false when that is nothing (a face wholly off the screen, lines with no
// end on it, a shading mode that draws nothing). The corners' shade fields are left alone: the item
// holds the shades. With shadesLit, the corners lit with their vertex normals take the shade their
// vertices hold (vertexShades has lit them for this frame).
bool itemOfFace(const Face& face, DrawItem& item, ItemBox& box, bool shadesLit = false);
// What plotDot draws for a vertex; false when it draws nothing.
bool itemOfDot(const ScenePoint& vertex, uint8_t colour, DrawItem& item, ItemBox& box);

// Draws the item's pixels on the rows of the window, with edge tables of the
// calling thread's own. The surface must be plain memory: the FrameBuffer, or
// a draw page the kit maps as memory.
void drawItem(const DrawItem& item, raster::RowWindow window, int32_t* const* tables);

}  // namespace frame_draw

// The bytes from one screen row to the next, where the triangle batches may
// take each span's start from their lanes (row times pitch plus column)
// instead of looking each row up.
#pragma once

#include <cstdint>

#include "render/rasterisers_common.h"

namespace raster {

// For the screen of columns 0 to maxX and rows 0 to maxY: on the FrameBuffer
// (vga), the pitch its mode set (none where its rows' offsets wrap); on the
// kit's page of one byte a pixel (pageBytes), its bytes a line where every
// offset fits in 31 bits; otherwise 0.
uint32_t spanPitch(bool vga, bool pageBytes, const KitPage& page, int32_t maxX, int32_t maxY);

}  // namespace raster

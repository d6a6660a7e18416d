// The bytes from one screen row to the next, where the triangle batches may
// take each span's start from their lanes (row times pitch plus column)
// instead of looking each row up.
#pragma once

#include <cstdint>

#include "render/rasterisers_common.h"

namespace raster {

class SpanPitch {
 public:
  // For the screen of columns 0 to maxX and rows 0 to maxY: on the
  // FrameBuffer (vga), maxX + 1 where its rows' offsets are those of rows of
  // that many bytes; on the kit's page of one byte a pixel (pageBytes), its
  // bytes a line where every offset fits in 31 bits; otherwise 0.
  uint32_t of(bool vga, bool pageBytes, const KitPage& page, int32_t maxX, int32_t maxY);

 private:
  // The FrameBuffer's pitch, kept for the screen it was found for.
  int32_t maxX_ = -1, maxY_ = -1;
  uint32_t framePitch_ = 0;
};

}  // namespace raster

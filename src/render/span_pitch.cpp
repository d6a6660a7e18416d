/*
 * Settles whether spans may be addressed by row times pitch, 0 meaning no.
 */
#include "render/span_pitch.h"

#include "display/video.h"

namespace raster {

uint32_t spanPitch(bool vga, bool pageBytes, const KitPage& page, int32_t maxX, int32_t maxY) {
  if (maxX < 0 || maxY < 0) return 0;
  if (vga) return Display.FramePitch;
  // Bounds one row beyond the last: 640 by 480 gives 307839.
  if (pageBytes &&
      static_cast<uint64_t>(maxY + 1) * page.bytesPerLine + static_cast<uint64_t>(maxX) <
          (uint64_t{1} << 31)) {
    return page.bytesPerLine;
  }
  return 0;
}

}  // namespace raster

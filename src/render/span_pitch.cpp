#include "render/span_pitch.h"

#include <iterator>

#include "display/video.h"

namespace raster {

uint32_t SpanPitch::of(bool vga, bool pageBytes, const KitPage& page, int32_t maxX, int32_t maxY) {
  if (maxX < 0 || maxY < 0) return 0;
  if (vga) {
    if (maxX_ != maxX || maxY_ != maxY) {
      const auto pitch = static_cast<uint32_t>(maxX + 1);
      constexpr auto kRowOffsets = static_cast<int32_t>(std::size(Display.RowOffsets));
      bool even = maxY < kRowOffsets;
      for (int32_t y = 0; even && y <= maxY; ++y) {
        even = Display.RowOffsets[y] == static_cast<uint32_t>(y) * pitch;
      }
      maxX_ = maxX;
      maxY_ = maxY;
      framePitch_ = even ? pitch : 0;
    }
    return framePitch_;
  }
  if (pageBytes &&
      static_cast<uint64_t>(maxY + 1) * page.bytesPerLine + static_cast<uint64_t>(maxX) <
          (uint64_t{1} << 31)) {
    return page.bytesPerLine;
  }
  return 0;
}

}  // namespace raster

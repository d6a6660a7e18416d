// Drawing on the kit's draw page: clearing, pixels and lines.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/svga_kit.h"
#include "display/svga_kit_state.h"
#include "pc/pc.h"

void svgaWriteVideo(uint32_t offset, const uint8_t* bytes, uint32_t count) {
  if (SvgaKit.linear != nullptr) {
    std::memcpy(SvgaKit.linear + offset, bytes, count);
    return;
  }
  // Banked: the 64 KB window shows one bank of video memory at a time.
  while (count > 0) {
    const int32_t bank = static_cast<int32_t>(offset / SvgaKit.bankUnit);
    if (bank != SvgaKit.currentBank) {
      pc::vbeSetBank(0, static_cast<uint16_t>(bank));
      SvgaKit.currentBank = bank;
    }
    const uint32_t within = offset - static_cast<uint32_t>(bank) * SvgaKit.bankUnit;
    uint32_t piece = SvgaKit.bankUnit - within;
    if (piece > count) piece = count;
    std::memcpy(pc::videoSegment() + within, bytes, piece);
    offset += piece;
    bytes += piece;
    count -= piece;
  }
}

namespace {

// The pixel value as its bytes in memory, lowest first.
void pixelBytes(uint32_t colour, uint8_t* bytes) {
  for (uint8_t i = 0; i < SvgaKit.bytesPerPixel; ++i) {
    bytes[i] = static_cast<uint8_t>(colour >> (8 * i));
  }
}

}  // namespace

void svgaClearPage(uint32_t colour) {
  if (!SvgaKit.modeActive) return;
  const uint32_t lineBytes = SvgaKit.bytesPerLine;
  const uint32_t pageBytes = lineBytes * static_cast<uint32_t>(SvgaKit.height);
  if (SvgaKit.bytesPerPixel == 1 && SvgaKit.linear != nullptr) {
    std::memset(SvgaKit.linear + SvgaKit.drawOffset, static_cast<uint8_t>(colour), pageBytes);
    return;
  }
  // One line of the pattern, copied onto every line of the page.
  static std::vector<uint8_t> line;
  line.resize(lineBytes);
  uint8_t pixel[4];
  pixelBytes(colour, pixel);
  for (uint32_t i = 0; i < lineBytes; ++i) line[i] = pixel[i % SvgaKit.bytesPerPixel];
  for (int16_t y = 0; y < SvgaKit.height; ++y) {
    svgaWriteVideo(SvgaKit.drawOffset + static_cast<uint32_t>(y) * lineBytes, line.data(),
                   lineBytes);
  }
}

void svgaPlotPixel(int16_t x, int16_t y, uint32_t colour) {
  if (!SvgaKit.modeActive || x < 0 || y < 0 || x >= SvgaKit.width || y >= SvgaKit.height) return;
  const uint32_t offset = SvgaKit.drawOffset + static_cast<uint32_t>(y) * SvgaKit.bytesPerLine +
                          static_cast<uint32_t>(x) * SvgaKit.bytesPerPixel;
  if (SvgaKit.linear != nullptr) {
    uint8_t* pixel = SvgaKit.linear + offset;
    if (SvgaKit.bytesPerPixel == 1) {
      *pixel = static_cast<uint8_t>(colour);
    } else {
      pixelBytes(colour, pixel);
    }
    return;
  }
  uint8_t bytes[4];
  pixelBytes(colour, bytes);
  svgaWriteVideo(offset, bytes, SvgaKit.bytesPerPixel);
}

void svgaDrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t colour) {
  // Bresenham: one pixel per step along the longer axis, both ends included;
  // svgaPlotPixel drops the pixels off the page.
  int32_t x = x1;
  int32_t y = y1;
  const int32_t dx = std::abs(static_cast<int32_t>(x2) - x1);
  const int32_t dy = -std::abs(static_cast<int32_t>(y2) - y1);
  const int32_t stepX = x1 < x2 ? 1 : -1;
  const int32_t stepY = y1 < y2 ? 1 : -1;
  int32_t error = dx + dy;
  for (;;) {
    svgaPlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
    if (x == x2 && y == y2) break;
    const int32_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

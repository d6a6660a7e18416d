// Drawing on the kit's draw page: clearing, pixels and lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/svga_kit.h"
#include "display/svga_kit_state.h"
#include "display/svga_line.h"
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

void plotPixel(int16_t x, int16_t y, uint32_t colour) {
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

// Fills columns x0 to x1 of rows y0 to y1 of the draw page with the colour.
void fillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  const uint32_t lineBytes = SvgaKit.bytesPerLine;
  const uint32_t bytes = static_cast<uint32_t>(x1 - x0 + 1) * SvgaKit.bytesPerPixel;
  const uint32_t start = SvgaKit.drawOffset + static_cast<uint32_t>(x0) * SvgaKit.bytesPerPixel;
  if (SvgaKit.bytesPerPixel == 1 && SvgaKit.linear != nullptr) {
    for (int32_t y = y0; y <= y1; ++y) {
      std::memset(SvgaKit.linear + start + static_cast<uint32_t>(y) * lineBytes,
                  static_cast<uint8_t>(colour), bytes);
    }
    return;
  }
  // One line of the pattern, copied onto every line of the box.
  static std::vector<uint8_t> line;
  line.resize(lineBytes);
  uint8_t pixel[4];
  pixelBytes(colour, pixel);
  for (uint32_t i = 0; i < lineBytes; ++i) line[i] = pixel[i % SvgaKit.bytesPerPixel];
  for (int32_t y = y0; y <= y1; ++y) {
    svgaWriteVideo(start + static_cast<uint32_t>(y) * lineBytes, line.data(), bytes);
  }
}

}  // namespace

void svgaMarkDrawn(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  SvgaKitState::PageContents* contents = SvgaKit.drawPageContents();
  if (contents != nullptr) contents->drawn.add(x0, y0, x1, y1);
}

void svgaClearPage(uint32_t colour) {
  if (!SvgaKit.modeActive) return;
  // Everything but what was drawn holds the colour already, when the page
  // was last cleared to it.
  SvgaKitState::PageContents* contents = SvgaKit.drawPageContents();
  DrawnBox box = contents != nullptr ? contents->drawn : DrawnBox::everything();
  if (contents != nullptr && contents->colour != colour) box = DrawnBox::everything();
  if (contents != nullptr) *contents = {DrawnBox::nothing(), colour};
  if (box.whole) {
    fillBox(0, 0, SvgaKit.width - 1, SvgaKit.height - 1, colour);
    return;
  }
  const int32_t x0 = std::max<int32_t>(box.x0, 0), y0 = std::max<int32_t>(box.y0, 0);
  const int32_t x1 = std::min<int32_t>(box.x1, SvgaKit.width - 1);
  const int32_t y1 = std::min<int32_t>(box.y1, SvgaKit.height - 1);
  if (x0 <= x1 && y0 <= y1) fillBox(x0, y0, x1, y1, colour);
}

void svgaPlotPixel(int16_t x, int16_t y, uint32_t colour) {
  svgaMarkDrawn(x, y, x, y);
  plotPixel(x, y, colour);
}

void svgaDrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t colour) {
  svgaMarkDrawn(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  // Pixels off the page are dropped.
  svgaLinePixels(x1, y1, x2, y2, [colour](int32_t x, int32_t y) {
    plotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
  });
}

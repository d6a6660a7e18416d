// The SuperVGA kit over the VESA BIOS Extensions: detection, mode setting,
// palette, colour packing, pages and the drawing primitives.
#pragma once

#include <cstdint>

uint16_t svgaDetect(int16_t probe);
int16_t svgaSetMode(uint16_t mode);
void svgaRestoreTextMode();
void svgaLoadPalette(int16_t first, int16_t count, const uint8_t* entries);
// Channels 0 to 255, packed into the fields of the current mode.
uint32_t svgaPackColour(uint8_t red, uint8_t green, uint8_t blue);
void svgaClearPage(uint32_t colour);
void svgaPlotPixel(int16_t x, int16_t y, uint32_t colour);
void svgaDrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t colour);
void svgaSelectDrawPage(int16_t page);
void svgaSelectShownPage(int16_t page);

// The draw page as memory, for spans written without a call per pixel.
struct SvgaSurface {
  // First byte of the draw page; nullptr before a mode is set and when the
  // adapter gives no linear frame buffer (the kit then draws bank by bank).
  uint8_t* drawBase = nullptr;
  uint32_t bytesPerLine = 0;
  uint8_t bytesPerPixel = 0;  // 1 or 4 on the emulated adapter (2 or 3 on others)
  int16_t width = 0;
  int16_t height = 0;
};
// Columns x0 to x1 of rows y0 to y1 of the draw page were written through
// drawBase: svgaClearPage clears what was drawn and leaves the rest.
void svgaMarkDrawn(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void resetSvgaKit();

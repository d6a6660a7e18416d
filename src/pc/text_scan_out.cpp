// Text mode on the display: each cell's glyph from the character generator in
// the colours of its attribute, nine pixels wide, and the blinking cursor.
#include "pc/machine.h"
#include "pc/vga_font.h"

namespace pc {
namespace {

// The sixteen colours of text mode, as a mode 3 set loads them.
constexpr uint32_t kTextPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr int kCellWidth = 9;

// The line-drawing characters, whose eighth column the VGA repeats in the
// ninth so that their lines join; every other glyph has a blank ninth column.
bool stretchesIntoNinthColumn(uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

void putPixel(uint8_t* row, int x, uint32_t colour) {
  uint8_t* p = row + static_cast<size_t>(x) * 4;
  p[0] = static_cast<uint8_t>(colour);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour >> 16);
  p[3] = 0;
}

}  // namespace

DisplayView textDisplay(uint64_t blinkPhase) {
  Machine& m = machine();
  const int rows = m.textRows == 50 ? 50 : 25;
  const int cellHeight = rows == 50 ? 8 : 16;
  const size_t bytesPerLine = static_cast<size_t>(kTextWidth) * 4;
  m.textPixels.resize(bytesPerLine * kTextHeight);

  const bool cursorOn = blinkPhase % 16 < 8;
  const bool blinkOn = blinkPhase % 32 < 16;
  // The cursor is the underline a mode set gives: lines 13 and 14 of 16, 6 and 7 of 8.
  const int cursorTop = rows == 50 ? 6 : 13;
  const int cursorBottom = rows == 50 ? 7 : 14;

  for (int cellRow = 0; cellRow < rows; ++cellRow) {
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t* cell =
          &m.textMemory[(static_cast<size_t>(cellRow) * kTextColumns + column) * 2];
      const uint8_t character = cell[0];
      const uint8_t attribute = cell[1];
      // Bit 7 of the attribute blinks the character (no bright backgrounds).
      const uint32_t background = kTextPalette[(attribute >> 4) & 0x07];
      const bool hidden = (attribute & 0x80) != 0 && !blinkOn;
      const uint32_t colour = kTextPalette[attribute & 0x0F];
      const bool cursorHere = cursorOn && cellRow == m.cursorRow && column == m.cursorColumn;
      for (int line = 0; line < cellHeight; ++line) {
        uint16_t bits = rows == 50 ? kVgaFont8x8[character][line] : kVgaFont8x16[character][line];
        bits = static_cast<uint16_t>(bits << 1);  // nine columns: bit 8 leftmost
        if (stretchesIntoNinthColumn(character) && (bits & 0x02) != 0) bits |= 0x01;
        if (hidden) bits = 0;
        // The cursor covers the whole cell's width, in the foreground colour.
        if (cursorHere && line >= cursorTop && line <= cursorBottom) bits = 0x1FF;
        uint8_t* row =
            m.textPixels.data() + (static_cast<size_t>(cellRow) * cellHeight + line) * bytesPerLine;
        for (int x = 0; x < kCellWidth; ++x) {
          const bool set = (bits & (0x100 >> x)) != 0;
          putPixel(row, column * kCellWidth + x, set ? colour : background);
        }
      }
    }
  }

  DisplayView view;
  view.width = kTextWidth;
  view.height = kTextHeight;
  view.bitsPerPixel = 32;
  view.pixels = m.textPixels.data();
  view.bytesPerLine = bytesPerLine;
  view.dac = m.dac;
  view.textRows = rows;
  view.cursorColumn = m.cursorColumn;
  view.cursorRow = m.cursorRow;
  return view;
}

}  // namespace pc

// Text mode 3's cells at B800:0000 and the BIOS teletype that writes them, fed
// by the DOS console with what the program prints.
#include <cstring>

#include "pc/machine.h"

namespace pc {
namespace {

uint8_t* cell(Machine& m, int row, int column) {
  return m.textMemory.data() + (static_cast<size_t>(row) * kTextColumns + column) * 2;
}

// Down one row; at the last row the screen scrolls up instead, the new row
// blank in the attribute of the cell under the cursor, as the BIOS does.
void lineFeed(Machine& m) {
  const int rows = m.textRows;
  if (m.cursorRow + 1 < rows) {
    ++m.cursorRow;
    return;
  }
  const uint8_t attribute = cell(m, m.cursorRow, m.cursorColumn)[1];
  const size_t rowBytes = kTextColumns * 2;
  std::memmove(cell(m, 0, 0), cell(m, 1, 0), rowBytes * (rows - 1));
  uint8_t* last = cell(m, rows - 1, 0);
  for (int column = 0; column < kTextColumns; ++column) {
    last[column * 2] = ' ';
    last[column * 2 + 1] = attribute;
  }
}

}  // namespace

std::vector<uint8_t> blankTextMemory() {
  std::vector<uint8_t> memory(kTextMemoryBytes);
  for (size_t i = 0; i < memory.size(); i += 2) {
    memory[i] = ' ';
    memory[i + 1] = kTextAttribute;
  }
  return memory;
}

void biosTeletype(uint8_t character) {
  Machine& m = machine();
  // A cursor left below the rows of a smaller layout writes on the last row.
  if (m.cursorRow >= m.textRows) m.cursorRow = static_cast<uint8_t>(m.textRows - 1);
  switch (character) {
    case 0x07:
      biosBeep();
      return;
    case 0x08:
      if (m.cursorColumn > 0) --m.cursorColumn;
      return;
    case 0x0A:
      lineFeed(m);
      return;
    case 0x0D:
      m.cursorColumn = 0;
      return;
    default:
      break;
  }
  // The character only: the cell keeps its attribute.
  cell(m, m.cursorRow, m.cursorColumn)[0] = character;
  if (++m.cursorColumn == kTextColumns) {
    m.cursorColumn = 0;
    lineFeed(m);
  }
}

void consoleToScreen(const char* text, size_t length) {
  Machine& m = machine();
  if (m.graphicsMode || length == 0) return;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == '\n') {
      biosTeletype('\r');
      biosTeletype('\n');
    } else if (c == '\t') {
      do {
        biosTeletype(' ');
      } while (m.cursorColumn % 8 != 0);
    } else {
      biosTeletype(c);
    }
  }
  m.host->textScreenChanged();
}

}  // namespace pc

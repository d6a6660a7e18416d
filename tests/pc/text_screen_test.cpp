// Text mode 3: what the program prints goes through the DOS console and the
// BIOS teletype into the cells at B800:0000, and the display scans the cells
// out as 720 x 400 pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/vga_font.h"
#include "support/test_machine.h"

namespace {

using Rows = std::vector<std::string>;

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

std::string numbered(int i) {
  std::string line = "L";
  line += std::to_string(i);
  return line;
}

// "L0\n" to "L<count - 1>\n".
std::string numberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += numbered(i) + '\n';
  return text;
}

Rows numberedRows(int first, int last) {
  Rows rows;
  for (int i = first; i <= last; ++i) rows.push_back(numbered(i));
  return rows;
}

TEST(TextScreen, TeletypeRules) {
  const struct Case {
    const char* name;
    bool teletype;  // straight to int 10h 0Eh, without the DOS console's line ends and tabs
    std::string text;
    Rows rows;
    int column, row;
  } cases[] = {
      {"plain text", false, "AB", {"AB"}, 2, 0},
      {"a line end is CR LF", false, "AB\nC", {"AB", "C"}, 1, 1},
      {"LF alone keeps the column", true, "AB\nC", {"AB", "  C"}, 3, 1},
      {"CR returns to column 0 and writes over", false, "ABC\rx", {"xBC"}, 1, 0},
      {"backspace steps back without erasing", false, "ABC\b\bx", {"AxC"}, 2, 0},
      {"backspace stops at column 0", false, "\b\bA", {"A"}, 1, 0},
      {"backspace does not go up a line", false, "A\n\bB", {"A", "B"}, 1, 1},
      {"tab to the next multiple of 8", false, "a\tb", {"a       b"}, 9, 0},
      {"tab from column 0 and from 8", false, "\tx\t\ty", {"        x               y"}, 25, 0},
      {"tab at a multiple of 8 moves a whole stop",
       false,
       "12345678\tX",
       {"12345678        X"},
       17,
       0},
      {"tab in column 79 wraps to the next row",
       false,
       repeated("a", 79) + "\tX",
       {repeated("a", 79), "X"},
       1,
       1},
      {"a tab through the teletype is a glyph", true, "a\tb", {"a\tb"}, 3, 0},
      {"the 81st character wraps", false, repeated("x", 81), {repeated("x", 80), "x"}, 1, 1},
      {"the 80th character moves the cursor to the next row",
       false,
       repeated("x", 80),
       {repeated("x", 80)},
       0,
       1},
      {"a line end at the last row scrolls", false, numberedLines(26), numberedRows(2, 25), 0, 24},
      {"the 80th character on the last row scrolls at once", false,
       numberedLines(24) + repeated("y", 80),
       [] {
         Rows rows = numberedRows(1, 23);
         rows.push_back(repeated("y", 80));
         return rows;
       }(),
       0, 24},
      {"control characters other than BEL, BS, LF and CR are glyphs",
       false,
       "\x01\x1b\x7f",
       {"\x01\x1b\x7f"},
       3,
       0},
      {"BEL shows nothing", false, "A\aB", {"AB"}, 2, 0},
  };
  for (const Case& c : cases) {
    pc::TestMachine machine;
    if (c.teletype) {
      for (char ch : c.text) pc::biosTeletype(static_cast<uint8_t>(ch));
    } else {
      pc::print("%s", c.text.c_str());
      EXPECT_EQ(machine.output(), c.text) << c.name;  // the transcript as printed
    }
    EXPECT_EQ(machine.textScreen(), c.rows) << c.name;
    EXPECT_EQ(machine.cursorColumn(), c.column) << c.name;
    EXPECT_EQ(machine.cursorRow(), c.row) << c.name;
  }
}

TEST(TextScreen, BelBeepsThroughTheSpeaker) {
  pc::TestMachine machine;
  pc::print("\a");
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"sound 896", "delay 484", "nosound"}));
}

TEST(TextScreen, ScrolledInRowsAndWrittenCellsKeepTheirAttributes) {
  pc::TestMachine machine;
  pc::Machine& m = pc::machine();
  m.textMemory[1] = 0x1E;
  pc::print("Q");
  EXPECT_EQ(m.textMemory[0], 'Q');
  EXPECT_EQ(m.textMemory[1], 0x1E);
  for (int i = 0; i < 25; ++i) pc::print("\n");
  const size_t lastRow = 24 * pc::kTextColumns * 2;
  for (int column = 0; column < pc::kTextColumns; ++column) {
    EXPECT_EQ(m.textMemory[lastRow + column * 2], ' ');
    EXPECT_EQ(m.textMemory[lastRow + column * 2 + 1], pc::kTextAttribute);
  }
}

TEST(TextScreen, ModeThreeClearsAndGraphicsModesKeepTextOffTheScreen) {
  pc::TestMachine machine;
  pc::print("before\n");
  pc::biosSetVideoMode(0x13);
  pc::print("in graphics\n");
  EXPECT_EQ(machine.textScreen(), (Rows{"before"}));
  EXPECT_EQ(machine.output(), "before\nin graphics\n");
  pc::biosSetVideoMode(3);
  EXPECT_TRUE(machine.textScreen().empty());
  EXPECT_EQ(machine.cursorColumn(), 0);
  EXPECT_EQ(machine.cursorRow(), 0);
  pc::printError("on stderr\n");
  EXPECT_EQ(machine.textScreen(), (Rows{"on stderr"}));
  EXPECT_EQ(machine.errors(), "on stderr\n");
}

TEST(TextScreen, TheFontsAreCodePage437) {
  const struct {
    uint8_t character;
    const char* shape;
  } cases[] = {
      {0x00, "blank"}, {0x20, "blank"}, {0xFF, "blank"},  // 0xFF is the no-break space
      {0xDB, "full"},                                     // full block
      {0xC4, "line"},  // box drawing: a row across the whole glyph
      {0xCD, "line"},
  };
  for (const auto& c : cases) {
    for (int rows : {16, 8}) {
      const uint8_t* glyph =
          rows == 16 ? pc::kVgaFont8x16[c.character] : pc::kVgaFont8x8[c.character];
      int blank = 0, full = 0;
      for (int row = 0; row < rows; ++row) {
        blank += glyph[row] == 0x00;
        full += glyph[row] == 0xFF;
      }
      const std::string shape = c.shape;
      const std::string where = std::to_string(c.character) + " in 8 x " + std::to_string(rows);
      if (shape == "blank") {
        EXPECT_EQ(blank, rows) << where;
      } else if (shape == "full") {
        EXPECT_EQ(full, rows) << where;
      } else {
        EXPECT_GE(full, 1) << where;
      }
    }
  }
  // Every printable ASCII character has ink in both fonts.
  for (int c = 0x21; c < 0x7F; ++c) {
    int ink16 = 0, ink8 = 0;
    for (int row = 0; row < 16; ++row) ink16 |= pc::kVgaFont8x16[c][row];
    for (int row = 0; row < 8; ++row) ink8 |= pc::kVgaFont8x8[c][row];
    EXPECT_NE(ink16, 0) << c;
    EXPECT_NE(ink8, 0) << c;
  }
}

// The pixel of the scan-out at (x, y), 0xRRGGBB.
uint32_t pixelAt(const pc::DisplayView& view, int x, int y) {
  const uint8_t* p = view.pixels + y * view.bytesPerLine + x * 4;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// The nine pixels of one line of a cell as a string of '#' and '.'.
std::string cellLine(const pc::DisplayView& view, int column, int y) {
  std::string line;
  for (int x = 0; x < 9; ++x) line += pixelAt(view, column * 9 + x, y) == 0 ? '.' : '#';
  return line;
}

std::string glyphLine(uint8_t bits, char ninth) {
  std::string line;
  for (int x = 0; x < 8; ++x) line += (bits & (0x80 >> x)) != 0 ? '#' : '.';
  return line + ninth;
}

TEST(TextScreen, CellsAreNinePixelsWideWithTheLineCharactersStretched) {
  pc::TestMachine machine;
  // A, then three line-drawing characters (0xC0 to 0xDF) and two that are not.
  const uint8_t characters[] = {'A', 0xC4, 0xDB, 0xC0, 0xB3, 0xB1};
  for (uint8_t c : characters) pc::biosTeletype(c);
  pc::print("\n");
  const pc::DisplayView view = pc::currentDisplay();
  EXPECT_EQ(view.width, 720);
  EXPECT_EQ(view.height, 400);
  EXPECT_EQ(view.bitsPerPixel, 32);
  EXPECT_EQ(view.textRows, 25);
  for (int column = 0; column < 6; ++column) {
    const uint8_t c = characters[column];
    const bool stretched = c >= 0xC0 && c <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      const uint8_t bits = pc::kVgaFont8x16[c][y];
      const char ninth = stretched && (bits & 1) != 0 ? '#' : '.';
      EXPECT_EQ(cellLine(view, column, y), glyphLine(bits, ninth)) << int{c} << " line " << y;
    }
  }
  EXPECT_EQ(pixelAt(view, 1, 5), 0xAAAAAAu);  // attribute 7: light grey on black
}

TEST(TextScreen, AttributeColoursBlinkingAndTheCursor) {
  pc::TestMachine machine;
  pc::Machine& m = pc::machine();
  pc::print("\xDB\xDB\xDB");
  m.textMemory[1] = 0x1E;  // yellow on blue
  m.textMemory[3] = 0xCF;  // blinking white on red
  m.textMemory[5] = 0x79;  // light blue on light grey
  const pc::DisplayView shown = pc::currentDisplay(0);
  EXPECT_EQ(pixelAt(shown, 0, 0), 0xFFFF55u);
  EXPECT_EQ(pixelAt(shown, 8, 0), 0xFFFF55u);  // the block's ninth column
  EXPECT_EQ(pixelAt(shown, 9, 0), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(shown, 18, 0), 0x5555FFu);
  // Phase 16 of 32: the blinking character shows its background (bit 7 blinks;
  // red, not a bright background).
  const pc::DisplayView blinked = pc::currentDisplay(16);
  EXPECT_EQ(pixelAt(blinked, 9, 0), 0xAA0000u);
  EXPECT_EQ(pixelAt(blinked, 0, 0), 0xFFFF55u);

  // The cursor at column 3: lines 13 and 14 across the whole cell in the
  // cell's foreground colour, shown for phases 0 to 7 of every 16.
  EXPECT_EQ(shown.cursorColumn, 3);
  EXPECT_EQ(shown.cursorRow, 0);
  for (uint64_t phase : {0, 7, 8, 15, 16}) {
    const pc::DisplayView view = pc::currentDisplay(phase);
    const bool on = phase % 16 < 8;
    for (int y = 0; y < 16; ++y) {
      const bool cursorLine = on && (y == 13 || y == 14);
      EXPECT_EQ(cellLine(view, 3, y), cursorLine ? "#########" : ".........")
          << "phase " << phase << " line " << y;
    }
  }
}

TEST(TextScreen, TheEightByEightFontGivesFiftyRows) {
  pc::TestMachine machine;
  pc::print("top\n");
  pc::biosLoad8x8Font();
  // The cells stay: what was printed is now in the top half.
  EXPECT_EQ(machine.textScreen(), (Rows{"top"}));
  EXPECT_EQ(machine.cursorRow(), 1);
  pc::print("%s", numberedLines(60).c_str());
  EXPECT_EQ(machine.textScreen(), numberedRows(11, 59));
  EXPECT_EQ(machine.cursorRow(), 49);

  const pc::DisplayView view = pc::currentDisplay();
  EXPECT_EQ(view.textRows, 50);
  EXPECT_EQ(view.height, 400);
  // Row 48 ("L59") spans lines 384 to 391 in the 8 x 8 glyphs.
  for (int line = 0; line < 8; ++line) {
    EXPECT_EQ(cellLine(view, 0, 48 * 8 + line), glyphLine(pc::kVgaFont8x8['L'][line], '.')) << line;
    EXPECT_EQ(cellLine(view, 1, 48 * 8 + line), glyphLine(pc::kVgaFont8x8['5'][line], '.')) << line;
  }
  // The cursor: lines 6 and 7 of the last row's first cell.
  EXPECT_EQ(cellLine(view, 0, 49 * 8 + 5), ".........");
  EXPECT_EQ(cellLine(view, 0, 49 * 8 + 6), "#########");
  EXPECT_EQ(cellLine(view, 0, 49 * 8 + 7), "#########");

  pc::biosSetVideoMode(3);
  EXPECT_EQ(pc::currentDisplay().textRows, 25);
}

}  // namespace

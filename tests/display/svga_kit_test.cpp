// The SuperVGA kit on the emulated VBE adapter.
#include <array>
#include <set>
#include <utility>

#include "display/svga_kit_state.h"
#include "display_fixture.h"
#include "pc/pc.h"

namespace {

using SvgaKitTest = DisplayTest;

// The fields come as size and position pairs for red, green and blue. An empty list leaves them
// all 0, which stands for a mode that reports no layout.
pc::VbeModeInfoBlock modeInfo(uint8_t bits, std::array<uint8_t, 6> fields) {
  pc::VbeModeInfoBlock info{};
  info.bitsPerPixel = bits;
  info.redMaskSize = fields[0];
  info.redFieldPosition = fields[1];
  info.greenMaskSize = fields[2];
  info.greenFieldPosition = fields[3];
  info.blueMaskSize = fields[4];
  info.blueFieldPosition = fields[5];
  return info;
}

// Needs no machine, since the layout is worked out from the information block alone. Each
// component keeps its top bits and is shifted into place. In 5-6-5, 0x80 becomes 16 << 11, 0x40
// becomes 16 << 5 and 0x20 becomes 4, together 0x8204. The blue value 0x27 gives the same 4,
// because its low three bits are dropped.
TEST(SvgaPacking, FieldsFromTheModeOrTheUsualLayoutOfItsDepth) {
  struct Case {
    const char* what;
    pc::VbeModeInfoBlock info;
    uint8_t red, green, blue;
    uint32_t packed;
  };
  const Case cases[] = {
      {"8-8-8 given", modeInfo(32, {8, 16, 8, 8, 8, 0}), 0x12, 0x34, 0x56, 0x123456},
      {"blue highest given", modeInfo(32, {8, 0, 8, 8, 8, 16}), 0x12, 0x34, 0x56, 0x563412},
      {"5-6-5 given", modeInfo(16, {5, 11, 6, 5, 5, 0}), 0x80, 0x40, 0x20, 0x8204},
      {"15-bit default", modeInfo(15, {}), 0xFF, 0x00, 0x00, 0x7C00},
      {"15-bit default", modeInfo(15, {}), 0x00, 0xFF, 0x00, 0x03E0},
      {"15-bit default", modeInfo(15, {}), 0x80, 0x40, 0x20, 0x4104},
      {"16-bit default", modeInfo(16, {}), 0x00, 0xFF, 0x00, 0x07E0},
      {"16-bit default", modeInfo(16, {}), 0x80, 0x40, 0x27, 0x8204},
      {"24-bit default", modeInfo(24, {}), 0x12, 0x34, 0x56, 0x123456},
      {"32-bit default", modeInfo(32, {}), 0xFF, 0xFF, 0xFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    // The braces convert the bytes to int, as a uint8_t would be printed as a character.
    EXPECT_EQ(svgaPackWithFields(svgaColourFieldsFor(c.info), c.red, c.green, c.blue), c.packed)
        << c.what << " " << int{c.red} << "," << int{c.green} << "," << int{c.blue};
  }
}

TEST_F(SvgaKitTest, PackingWithoutAModeAndInTheAdaptersDirectColourMode) {
  // Before any mode is set, packing falls back to 8-8-8 with red highest.
  EXPECT_EQ(svgaPackColour(1, 2, 3), 0x010203u);
  ASSERT_NE(svgaSetMode(kModeSvga640True), 0);
  EXPECT_EQ(svgaPackColour(0xAB, 0xCD, 0xEF), 0xABCDEFu);
  EXPECT_EQ(svgaPackColour(0, 0, 200), 200u);  // a value below 256 is blue only
}

// The version is passed on as it is, even when it is too old to be used. Rejecting old versions is
// left to the caller.
TEST_F(SvgaKitTest, DetectionReturnsTheVersionOrZero) {
  for (uint16_t version : {0x0200, 0x0102, 0x0101, 0x0000}) {
    machine().setVbeVersion(version);
    EXPECT_EQ(svgaDetect(1), version);
  }
}

TEST_F(SvgaKitTest, ModeSetGivesTheLayoutOfTheDrawPage) {
  struct Case {
    uint16_t mode;
    int16_t width, height;
    uint8_t bytesPerPixel;
    uint32_t bytesPerLine;
  };
  // A line is width times bytes per pixel: 320 * 4 is 1,280 and 640 * 4 is 2,560.
  for (const Case& c : {Case{0x10F, 320, 200, 4, 1280}, Case{0x101, 640, 480, 1, 640},
                        Case{0x112, 640, 480, 4, 2560}}) {
    ASSERT_EQ(svgaDetect(1), 0x0200);
    ASSERT_NE(svgaSetMode(c.mode), 0) << c.mode;
    // The mask removes the flag bits that VBE keeps above the mode number, such as the linear
    // frame buffer flag.
    EXPECT_EQ(machine().vbeMode() & 0x1FF, c.mode);
    EXPECT_EQ(Display.SvgaDraw.drawBase, machine().vbeMemory());
    EXPECT_EQ(Display.SvgaDraw.width, c.width);
    EXPECT_EQ(Display.SvgaDraw.height, c.height);
    EXPECT_EQ(Display.SvgaDraw.bytesPerPixel, c.bytesPerPixel);
    EXPECT_EQ(Display.SvgaDraw.bytesPerLine, c.bytesPerLine);
    // Ends each turn in text mode, as the machine is shared by all three cases. The draw pointer
    // is cleared so that it no longer refers to video memory.
    svgaRestoreTextMode();
    EXPECT_EQ(Display.SvgaDraw.drawBase, nullptr);
  }
}

// A refusal leaves no VBE mode set and does not prevent a later attempt with a mode the adapter
// offers.
TEST_F(SvgaKitTest, RefusedModeIsReportedAsZero) {
  machine().setVbeModes({0x101});
  EXPECT_EQ(svgaSetMode(0x112), 0);
  EXPECT_EQ(machine().vbeMode(), 0);
  EXPECT_NE(svgaSetMode(0x101), 0);
}

TEST_F(SvgaKitTest, RestoringTextModeBringsBackItsRows) {
  for (uint8_t rows : {25, 50}) {
    pc::biosSetVideoMode(3);
    // Mode 3 starts with 25 rows, and the 8x8 font turns them into 50. The kit has to remember
    // that count when it sets the graphics mode, because restoring takes no argument.
    if (rows == 50) pc::biosLoad8x8Font();
    ASSERT_NE(svgaSetMode(0x101), 0);
    svgaRestoreTextMode();
    EXPECT_EQ(machine().biosMode(), 3);
    EXPECT_EQ(pc::biosTextRows(), rows);
  }
}

// Pixels of the first page of mode 0x101 that are not 0, as (x, y).
std::set<std::pair<int, int>> litPixels(const uint8_t* memory) {
  std::set<std::pair<int, int>> lit;
  for (int i = 0; i < 640 * 480; ++i) {
    // One byte is one pixel here and lines are 640 bytes, so offset 1,283 is the pixel (3, 2).
    if (memory[i] != 0) lit.insert({i % 640, i / 640});
  }
  return lit;
}

// Covers everything from byte 307,200 to the end of the 4 MB, where a write below the last row
// would land.
bool untouchedBeyondFirstPage(const uint8_t* memory) {
  return std::all_of(memory + 640 * 480, memory + 4 * 1024 * 1024,
                     [](uint8_t b) { return b == 0; });
}

TEST_F(SvgaKitTest, PixelsOffThePageAreDropped) {
  ASSERT_NE(svgaSetMode(0x101), 0);
  svgaPlotPixel(3, 2, 7);
  // Each point breaks one limit, and the last breaks two. Unchecked, (640, 0) would light (0, 1)
  // inside the page, and (0, 480) would land just behind it, so both checks below are needed.
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, 480}, {0, -1}, {32767, 32767}}) {
    svgaPlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), 9);
  }
  EXPECT_EQ(litPixels(machine().vbeMemory()), (std::set<std::pair<int, int>>{{3, 2}}));
  EXPECT_EQ(machine().vbeMemory()[2 * 640 + 3], 7);
  EXPECT_TRUE(untouchedBeyondFirstPage(machine().vbeMemory()));
}

TEST_F(SvgaKitTest, LinesIncludeBothEndsAndAreClippedPerPixel) {
  struct Case {
    int16_t x1, y1, x2, y2;
    std::set<std::pair<int, int>> pixels;
  };
  ASSERT_NE(svgaSetMode(0x101), 0);
  // From (0, 0) to (5, 2) y grows by 0.4 per step and is rounded: 0, 0.4, 0.8, 1.2, 1.6, 2 gives
  // 0, 0, 1, 1, 2, 2. Swapping the ends must give the same pixels. Clipping drops single pixels
  // without moving the others.
  const Case cases[] = {
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {5, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {4, 4, 4, 4, {{4, 4}}},
      {2, 3, 2, 0, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
      {-3, -3, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {637, 477, 642, 482, {{637, 477}, {638, 478}, {639, 479}}},
  };
  for (const Case& c : cases) {
    // The mode is set only once, so pixels of the previous case have to be wiped first.
    std::fill(machine().vbeMemory(), machine().vbeMemory() + 4 * 1024 * 1024, 0);
    svgaDrawLine(c.x1, c.y1, c.x2, c.y2, 5);
    EXPECT_EQ(litPixels(machine().vbeMemory()), c.pixels)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_TRUE(untouchedBeyondFirstPage(machine().vbeMemory()));
  }
}

TEST_F(SvgaKitTest, ClearingFillsOnlyTheDrawPage) {
  ASSERT_NE(svgaSetMode(0x112), 0);
  constexpr uint32_t kPage = 1245184;  // 2560 x 480 rounded up to 64 KB
  svgaSelectDrawPage(1);
  EXPECT_EQ(Display.SvgaDraw.drawBase, machine().vbeMemory() + kPage);
  svgaClearPage(0xABCDEF);
  const uint8_t* memory = machine().vbeMemory();
  EXPECT_EQ(memory[kPage - 1], 0);
  // Pixels are stored low byte first: blue, green, red.
  EXPECT_EQ(memory[kPage + 0], 0xEF);
  EXPECT_EQ(memory[kPage + 1], 0xCD);
  EXPECT_EQ(memory[kPage + 2], 0xAB);
  EXPECT_EQ(memory[kPage + 2560 * 480 - 2], 0xAB);
  // The page's 1,228,800 visible bytes are followed by 16,384 bytes of padding, which clearing
  // must leave alone.
  EXPECT_EQ(memory[kPage + 2560 * 480], 0);
}

TEST_F(SvgaKitTest, BankedDrawingReachesTheSameBytes) {
  ASSERT_NE(svgaSetMode(0x112), 0);
  SvgaKit.linear = nullptr;  // as on an adapter without a linear frame buffer
  // No bank has the number -1, so none can pass for already selected at the first write.
  SvgaKit.currentBank = -1;
  svgaSelectDrawPage(1);
  constexpr uint32_t kPage = 1245184;
  svgaClearPage(0x010203);
  svgaPlotPixel(639, 479, 0x445566);
  svgaPlotPixel(0, 30, 0x778899);  // offset 76,800: the second bank
  const uint8_t* memory = machine().vbeMemory();
  EXPECT_EQ(memory[kPage], 0x03);
  EXPECT_EQ(memory[kPage + 2560 * 30], 0x99);
  EXPECT_EQ(memory[kPage + 2560 * 30 + 2], 0x77);
  // The last pixel starts four bytes before the end, with its blue byte first. Six bytes before
  // the end is the red byte of its left neighbour, which must still hold the clearing colour.
  EXPECT_EQ(memory[kPage + 2560 * 480 - 4], 0x66);
  EXPECT_EQ(memory[kPage + 2560 * 480 - 6], 0x01);
  EXPECT_EQ(memory[kPage + 2560 * 480], 0);
}

TEST_F(SvgaKitTest, ShownPageMovesTheDisplayStart) {
  ASSERT_NE(svgaSetMode(0x101), 0);
  // Goes backwards as well as forwards. A page takes 307,200 bytes rounded up to five 64 KB units,
  // 327,680.
  for (int16_t page : {2, 1, 0, 1}) {
    svgaSelectShownPage(page);
    EXPECT_EQ(machine().displayStartOffset(), static_cast<uint32_t>(page) * 327680u);
  }
}

TEST_F(SvgaKitTest, PaletteReachesTheDac) {
  uint8_t entries[768];
  // Stays within the DAC's six bits; entry 21 holds 63, 0, 1.
  for (int i = 0; i < 768; ++i) entries[i] = static_cast<uint8_t>(i % 64);
  ASSERT_NE(svgaSetMode(0x101), 0);
  svgaLoadPalette(0, 256, entries);
  EXPECT_TRUE(std::equal(entries, entries + 768, machine().dac()));
  EXPECT_TRUE(traced("dac 256"));
}

}  // namespace

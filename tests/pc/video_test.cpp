// BIOS video modes, the VGA ports and frames put on the display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "support/test_machine.h"

namespace {

// Drives the BIOS video calls and VGA ports of a simulated machine and checks what they leave
// behind. Each test or table case starts with a new pc::TestMachine, which the free pc:: functions
// then act on. Effects are seen in the machine's memory, palette and displayed pixels, and in its
// trace, a list of text lines in call order that the tests compare exactly.
TEST(Video, ModeSetsAreTracedAndReported) {
  pc::TestMachine machine;
  EXPECT_EQ(pc::biosGetVideoMode(), 3);
  pc::biosSetVideoMode(0x13);
  EXPECT_EQ(pc::biosGetVideoMode(), 0x13);
  pc::biosSetVideoMode(3);
  EXPECT_EQ(machine.biosMode(), 3);
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"mode 0x13", "mode 0x03"}));
}

TEST(Video, TheEightByEightFontGivesFiftyRowsUntilTheNextModeSet) {
  pc::TestMachine machine;
  EXPECT_EQ(pc::biosTextRows(), 25);
  pc::biosLoad8x8Font();
  EXPECT_EQ(pc::biosTextRows(), 50);
  pc::biosSetVideoMode(3);
  EXPECT_EQ(pc::biosTextRows(), 25);
}

TEST(Video, DacWritesAutoIncrementEveryThreeBytes) {
  pc::TestMachine machine;
  // Port 0x3C8 sets the entry to write and 0x3C9 takes its red, green and blue in turn. Entry 10
  // begins at byte 30, so six writes fill entries 10 and 11; only the low six bits are kept, which
  // turns 0xFF into 0x3F.
  pc::outp(0x3C8, 10);
  const uint8_t values[] = {1, 2, 3, 4, 5, 0xFF};
  for (uint8_t v : values) pc::outp(0x3C9, v);
  const uint8_t* dac = machine.dac();
  EXPECT_EQ(std::vector<uint8_t>(dac + 30, dac + 36), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0x3F}));
  // Port 0x3C7 sets the entry to read, so reading starts at byte 33.
  pc::outp(0x3C7, 11);
  EXPECT_EQ(pc::inp(0x3C9), 4);
  EXPECT_EQ(pc::inp(0x3C9), 5);
  EXPECT_EQ(pc::inp(0x3C9), 0x3F);
  EXPECT_TRUE(machine.trace().empty());  // not a full palette
}

TEST(Video, AFullPaletteUploadIsTracedOnce) {
  struct Case {
    const char* name;
    uint8_t startIndex;
    int bytes;
    int expectedDacLines;
  };
  // A line needs all 768 bytes counted from index 0; the same amount from index 1 gives none.
  // Going round the palette a second time without a new index write adds no second line.
  const Case cases[] = {
      {"768 bytes from index 0", 0, 768, 1},
      {"767 bytes from index 0", 0, 767, 0},
      {"768 bytes from index 1", 1, 768, 0},
      {"two uploads' worth from index 0", 0, 1536, 1},
  };
  for (const Case& c : cases) {
    pc::TestMachine machine;
    pc::outp(0x3C8, c.startIndex);
    for (int i = 0; i < c.bytes; ++i) pc::outp(0x3C9, static_cast<uint8_t>(i));
    int lines = 0;
    for (const std::string& line : machine.trace()) lines += line == "dac 256";
    EXPECT_EQ(lines, c.expectedDacLines) << c.name;
  }
}

TEST(Video, DacBlockLoadsEntriesAndTracesAFullPalette) {
  pc::TestMachine machine;
  uint8_t entries[768];
  for (int i = 0; i < 768; ++i) entries[i] = static_cast<uint8_t>(i);
  // Only entries 254 and 255 exist out of the five asked for, so just the first six source bytes
  // land.
  pc::biosSetDacBlock(254, 5, entries);  // clipped at entry 255
  EXPECT_EQ(machine.dac()[254 * 3 + 2], 2);
  EXPECT_EQ(machine.dac()[255 * 3 + 2], 5);
  EXPECT_TRUE(machine.trace().empty());
  pc::biosSetDacBlock(0, 256, entries);
  EXPECT_EQ(machine.dac()[767], 767 & 0x3F);
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"dac 256"}));
}

// Bit 8 of port 0x3DA is the vertical retrace flag. Flipping it on each read lets polling loops
// finish although the simulated clock stands still between delays.
TEST(Video, RetraceBitChangesOnEveryRead) {
  pc::TestMachine machine;
  uint8_t first = pc::inp(0x3DA) & 8;
  uint8_t second = pc::inp(0x3DA) & 8;
  EXPECT_NE(first, second);
  // A wait for the end of a retrace and then for the next one ends.
  int reads = 0;
  while ((pc::inp(0x3DA) & 8) != 0 && reads < 10) ++reads;
  while ((pc::inp(0x3DA) & 8) == 0 && reads < 10) ++reads;
  EXPECT_LT(reads, 10);
}

TEST(Video, AWholeScreenCopyIsAFrameShown) {
  pc::TestMachine machine;
  pc::biosSetVideoMode(0x13);
  std::vector<uint8_t> picture(64000, 0);
  picture[0] = 1;
  picture[319 + 199 * 320] = 2;
  pc::outp(0x3C8, 1);
  // Six bytes fill two entries: 1 becomes (63, 0, 0) and 2 becomes (0, 32, 1).
  for (uint8_t v : {63, 0, 0, 0, 32, 1}) pc::outp(0x3C9, v);
  pc::videoBlockCopy(0, picture.data(), 32000);  // half a screen is not a frame
  EXPECT_EQ(machine.framesShown(), 0);
  pc::videoBlockCopy(0, picture.data(), picture.size());
  EXPECT_EQ(machine.framesShown(), 1);
  EXPECT_EQ(machine.vgaMemory()[0], 1);
  EXPECT_EQ(machine.trace().back(), "show");
  int width, height;
  std::vector<uint32_t> pixels = machine.displayedPixels(width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  EXPECT_EQ(pixels[0], 0xFF0000u);                // 6-bit 63 is 8-bit 255
  EXPECT_EQ(pixels[319 + 199 * 320], 0x008204u);  // 32 -> 130, 1 -> 4
  EXPECT_EQ(pixels[1], 0u);
}

TEST(Video, SettingMode13ClearsVideoMemory) {
  pc::TestMachine machine;
  pc::biosSetVideoMode(0x13);
  pc::videoSegment()[100] = 7;
  // Setting the mode that is already active must clear memory too.
  pc::biosSetVideoMode(0x13);
  EXPECT_EQ(machine.vgaMemory()[100], 0);
}

TEST(Video, SpeakerAndDelayAreTraced) {
  pc::TestMachine machine;
  pc::sound(700);
  pc::delay(100);
  pc::nosound();
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"sound 700", "delay 100", "nosound"}));
}

TEST(Video, TickCountFollowsTheClock) {
  pc::TestMachine machine;
  uint32_t start = pc::biosTickCount();
  pc::delay(10000);                              // the test machine's clock moves only with delays
  EXPECT_EQ(pc::biosTickCount() - start, 182u);  // 10 s at 1193182 / 65536 a second
}

TEST(Video, TerminateEndsTheRunWithItsStatus) {
  pc::TestMachine machine;
  try {
    pc::terminate(7);
    // Reached only if terminate returns; it has to throw ProgramExit instead.
    FAIL();
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 7);
  }
}

}  // namespace

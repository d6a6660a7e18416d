// The VBE adapter: what it reports, what it refuses, display start and memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "support/test_machine.h"

namespace {

// Checks the VBE calls against a simulated machine. Each test, or each case of a table, builds its
// own pc::TestMachine, and the free pc:: functions called after that act on it, so no mode or
// trace carries over. The VBE version and mode list are set before the calls that depend on them.
// Results are read from the returned status and info block, and from the machine's own view of
// mode, display start, memory and trace.
TEST(Vbe, ControllerInfoByVersion) {
  struct Case {
    uint16_t version;
    uint16_t expectedResult;
    bool vesa;
  };
  const Case cases[] = {
      {0x0200, pc::kVbeSuccess, true}, {0x0101, pc::kVbeSuccess, true}, {0, 0x4F00, false}};
  for (const Case& c : cases) {
    pc::TestMachine machine;
    machine.setVbeVersion(c.version);
    pc::VbeInfoBlock info;
    EXPECT_EQ(pc::vbeGetControllerInfo(info), c.expectedResult);
    EXPECT_EQ(std::memcmp(info.signature, "VESA", 4) == 0, c.vesa);
    if (!c.vesa) continue;
    EXPECT_EQ(info.version, c.version);
    EXPECT_EQ(info.totalMemory, 64);  // 4 MB
    EXPECT_EQ(info.modes, (std::vector<uint16_t>{0x101, 0x10F, 0x112}));
  }
}

// The pages expected are one less than the number that fit. For 0x112 a picture takes 640 * 480 *
// 4 = 1228800 bytes, or 1200 KB, which rounds up to 1216 KB in 64 KB steps; three fit in 4 MB, so
// the block says 2.
TEST(Vbe, ModeInfo) {
  struct Case {
    uint16_t mode;
    uint16_t width, height, bytesPerLine;
    uint8_t bits, model, pages;
  };
  const Case cases[] = {
      {0x101, 640, 480, 640, 8, 4, 11},    // 320 KB pages: 12 in 4 MB
      {0x10F, 320, 200, 1280, 32, 6, 15},  // 256 KB pages: 16
      {0x112, 640, 480, 2560, 32, 6, 2},   // 1216 KB pages: 3
  };
  for (const Case& c : cases) {
    pc::TestMachine machine;
    pc::VbeModeInfoBlock info;
    ASSERT_EQ(pc::vbeGetModeInfo(c.mode, info), pc::kVbeSuccess);
    EXPECT_EQ(info.xResolution, c.width);
    EXPECT_EQ(info.yResolution, c.height);
    EXPECT_EQ(info.bytesPerScanLine, c.bytesPerLine);
    EXPECT_EQ(info.bitsPerPixel, c.bits);
    EXPECT_EQ(info.memoryModel, c.model);
    EXPECT_EQ(info.numberOfImagePages, c.pages);
    EXPECT_EQ(info.modeAttributes & 0x81, 0x81);  // supported, linear frame buffer
    EXPECT_EQ(info.windowGranularityKb, 64);
    EXPECT_EQ(info.windowSegment, 0xA000);
    EXPECT_NE(info.physBasePtr, 0u);
    // Positions are bit numbers in a pixel read as 32 bits, which makes it 0x00RRGGBB. The 8-bit
    // mode holds palette indexes, so its colour fields are not checked.
    if (c.bits == 32) {
      EXPECT_EQ(info.redMaskSize, 8);
      EXPECT_EQ(info.redFieldPosition, 16);
      EXPECT_EQ(info.greenFieldPosition, 8);
      EXPECT_EQ(info.blueFieldPosition, 0);
      EXPECT_EQ(info.reservedFieldPosition, 24);
    }
  }
}

// Bit 0x4000 of a mode number asks for the linear frame buffer, so 0x4101 is mode 0x101 with that
// request. Under version 1.1 the mode is still reported, but a caller has to reach its memory
// through the banked window.
TEST(Vbe, VersionOneOneHasNoLinearFrameBuffer) {
  pc::TestMachine machine;
  machine.setVbeVersion(0x0101);
  pc::VbeModeInfoBlock info;
  ASSERT_EQ(pc::vbeGetModeInfo(0x101, info), pc::kVbeSuccess);
  EXPECT_EQ(info.physBasePtr, 0u);
  EXPECT_EQ(info.modeAttributes & 0x80, 0);
  EXPECT_NE(pc::vbeSetMode(0x4101), pc::kVbeSuccess);  // linear refused
  EXPECT_EQ(pc::vbeSetMode(0x101), pc::kVbeSuccess);   // banked works
}

TEST(Vbe, OnlyTheListedModesSet) {
  struct Case {
    uint16_t mode;
    bool accepted;
  };
  const Case cases[] = {{0x101, true}, {0x112, true}, {0x10F, false}, {0x103, false}};
  for (const Case& c : cases) {
    pc::TestMachine machine;
    machine.setVbeModes({0x101, 0x112});
    pc::VbeModeInfoBlock info;
    EXPECT_EQ(pc::vbeGetModeInfo(c.mode, info) == pc::kVbeSuccess, c.accepted) << c.mode;
    EXPECT_EQ(pc::vbeSetMode(c.mode) == pc::kVbeSuccess, c.accepted) << c.mode;
    // A refused set must leave no mark: the VBE mode stays 0 and the trace empty. The single line
    // in the accepted cases also shows that asking for mode info traces nothing.
    EXPECT_EQ(machine.vbeMode(), c.accepted ? c.mode : 0);
    EXPECT_EQ(machine.trace().size(), c.accepted ? 1u : 0u);
  }
}

TEST(Vbe, NoVbeFailsEveryCall) {
  pc::TestMachine machine;
  machine.setVbeVersion(0);
  pc::VbeModeInfoBlock info;
  EXPECT_NE(pc::vbeGetModeInfo(0x101, info), pc::kVbeSuccess);
  EXPECT_NE(pc::vbeSetMode(0x101), pc::kVbeSuccess);
  EXPECT_NE(pc::vbeSetBank(0, 1), pc::kVbeSuccess);
  EXPECT_NE(pc::vbeSetDisplayStart(0, 0, false), pc::kVbeSuccess);
  EXPECT_NE(pc::vbeSetDacWidth(6), pc::kVbeSuccess);
  EXPECT_EQ(machine.biosMode(), 3);
}

TEST(Vbe, ModeSetTracesAndStartsAtPageZero) {
  pc::TestMachine machine;
  ASSERT_EQ(pc::vbeSetMode(0x4112), pc::kVbeSuccess);
  // The linear request bit is not part of the mode the machine keeps or traces: 0x4112 becomes
  // 0x112.
  EXPECT_EQ(machine.vbeMode(), 0x112);
  EXPECT_EQ(machine.biosMode(), 0xFF);
  EXPECT_EQ(pc::biosGetVideoMode(), 0xFF);
  EXPECT_EQ(machine.displayStartOffset(), 0u);
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"vbe-mode 0x112"}));
  EXPECT_EQ(pc::vbeSetDacWidth(6), pc::kVbeSuccess);
}

TEST(Vbe, DisplayStartFlipsPagesAndShowsFrames) {
  pc::TestMachine machine;
  ASSERT_EQ(pc::vbeSetMode(0x4101), pc::kVbeSuccess);
  const uint32_t page = 5 * 65536;  // 640 x 480 rounded up to 64 KB
  // The start is given as a pixel and a line, so this only works because a page is a whole number
  // of lines: 327680 / 640 = 512.
  ASSERT_EQ(pc::vbeSetDisplayStart(0, page / 640, false), pc::kVbeSuccess);
  ASSERT_EQ(pc::vbeSetDisplayStart(0, 2 * page / 640, true), pc::kVbeSuccess);
  EXPECT_EQ(machine.displayStartOffset(), 2 * page);
  EXPECT_EQ(machine.framesShown(), 2);
  EXPECT_EQ(machine.trace(),
            (std::vector<std::string>{"vbe-mode 0x101", "show", "page 1", "show", "page 2"}));
  EXPECT_NE(pc::vbeSetDisplayStart(0, 60000, false), pc::kVbeSuccess);  // past the memory
}

TEST(Vbe, BankedWindowAndLinearBufferReachTheSameMemory) {
  pc::TestMachine machine;
  ASSERT_EQ(pc::vbeSetMode(0x4112), pc::kVbeSuccess);
  pc::VbeModeInfoBlock info;
  ASSERT_EQ(pc::vbeGetModeInfo(0x112, info), pc::kVbeSuccess);
  uint8_t* linear = pc::mapPhysicalMemory(info.physBasePtr, 4u << 20);
  ASSERT_NE(linear, nullptr);
  EXPECT_EQ(pc::mapPhysicalMemory(info.physBasePtr, (4u << 20) + 1), nullptr);
  EXPECT_EQ(pc::mapPhysicalMemory(0x1000, 16), nullptr);
  // Bank 3 puts bytes 196608 to 262143 behind the 64 KB window, so window byte 5 is byte 196613 of
  // the linear buffer. Banks 0 to 63 cover the 4 MB.
  ASSERT_EQ(pc::vbeSetBank(0, 3), pc::kVbeSuccess);
  pc::videoSegment()[5] = 0x42;
  EXPECT_EQ(linear[3 * 65536 + 5], 0x42);
  EXPECT_EQ(machine.vbeMemory()[3 * 65536 + 5], 0x42);
  EXPECT_NE(pc::vbeSetBank(0, 64), pc::kVbeSuccess);  // past 4 MB
}

TEST(Vbe, DirectColourDisplayReadsThePixelFields) {
  pc::TestMachine machine;
  ASSERT_EQ(pc::vbeSetMode(0x410F), pc::kVbeSuccess);
  uint8_t* memory = machine.vbeMemory();
  const uint32_t page = 4 * 65536;
  uint32_t pixel = 0x00123456;  // red 0x12, green 0x34, blue 0x56
  std::memcpy(memory + page + 4 * (320 * 2 + 3), &pixel, 4);
  // 262144 = 204 lines of 1280 bytes and 256 pixels of 4 bytes.
  ASSERT_EQ(pc::vbeSetDisplayStart(256, 204, false), pc::kVbeSuccess);
  EXPECT_EQ(machine.displayStartOffset(), page);
  int width, height;
  std::vector<uint32_t> pixels = machine.displayedPixels(width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  EXPECT_EQ(pixels[320 * 2 + 3], 0x123456u);
}

TEST(Vbe, RealModeBuffersAlwaysComeAndStayApart) {
  pc::TestMachine machine;
  auto* first = static_cast<uint8_t*>(pc::allocRealSegment(1024));
  auto* second = static_cast<uint8_t*>(pc::allocRealSegment(1024));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // If the blocks overlapped by even one byte, the write to the second would change the last byte
  // of the first.
  first[1023] = 1;
  second[0] = 2;
  EXPECT_EQ(first[1023], 1);
}

}  // namespace

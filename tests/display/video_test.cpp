// The video-mode menu, the screen modes, their surfaces and page flipping.
#include "display_fixture.h"
#include "pc/pc.h"

namespace {

using VideoTest = DisplayTest;

// The menu tests compare everything printed with this text, so an ignored key that echoed a
// character or redrew the menu would fail them.
const char kMenu[] =
    "\n\n\n\n\n"
    "\t\t\t\tT R O V A K\n"
    "\t\t\t\t===========\n"
    "\n"
    "\t\t\t\tVideo Modes\n"
    "\n"
    "\t\t\t[1] 320x200 VGA 256 colours\n"
    "\t\t\t[2] 320x200 SVGA 16 million colours\n"
    "\t\t\t[3] 640x480 SVGA 256 colours\n"
    "\t\t\t[4] 640x480 SVGA 16 million colours\n"
    "\t\t\t[5] Exit\n";

// Prepares and sets a mode as start-up does.
void startMode(int16_t mode) {
  // A refused mode ends the program from inside the calls below by throwing pc::ProgramExit, so a
  // test that expects a refusal wraps startMode in exitStatusOf.
  Display.VideoMode = mode;
  prepareDisplay(mode);
  setVideoMode(mode);
}

// Runs a call that is expected to end the program; its exit status, or -1.
template <typename Call>
int exitStatusOf(Call call) {
  // Only ProgramExit is caught; another exception leaves this function and fails the test. The -1
  // for a plain return stays distinct from 0, the status of the menu's own Exit.
  try {
    call();
  } catch (const pc::ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}

TEST_F(VideoTest, MenuReturnsTheFirstModeKeyAndIgnoresOthers) {
  struct Case {
    const char* keys;
    int16_t mode;
  };
  // In the fifth case the literal is split because \x1b3 would be read as a single hex escape;
  // apart, they are Escape and then the key 3. In "21" the first valid key wins, giving 0x10F.
  for (const Case& c : {Case{"1", 0x13}, Case{"2", 0x10F}, Case{"3", 0x101}, Case{"4", 0x112},
                        Case{"x0\r6 \x1b"
                             "3",
                             0x101},
                        Case{"21", 0x10F}}) {
    // Each case needs its own machine: "21" leaves its 1 unread, and output() would still hold the
    // menu of the case before.
    pc::TestMachine& fresh = restart();
    fresh.typeKeys(c.keys);
    EXPECT_EQ(chooseVideoMode(), c.mode) << c.keys;
    EXPECT_EQ(fresh.output(), kMenu) << c.keys;
  }
}

TEST_F(VideoTest, MenuIgnoresBothHalvesOfAnExtendedKey) {
  // Alt+N reads as 0 and then its scan code 0x31, the character "1".
  machine().queueScanCodes({0x38, 0x31, 0xB1, 0xB8});
  // If the second half of Alt+N were taken as a typed 1, the menu would return 0x13 and never
  // reach this 4, which gives 0x112.
  machine().typeKeys("4");
  EXPECT_EQ(chooseVideoMode(), 0x112);
}

TEST_F(VideoTest, MenuExitSetsTextModeAndEndsWithZero) {
  // Starting from a graphics mode makes the later check for mode 3 prove that leaving the menu set
  // it. Of the keys typed, 7 is ignored and 5 exits.
  pc::biosSetVideoMode(0x13);
  machine().typeKeys("75");
  EXPECT_EQ(exitStatusOf([] { chooseVideoMode(); }), 0);
  EXPECT_EQ(machine().biosMode(), 3);
  EXPECT_EQ(machine().output(), kMenu);
}

TEST_F(VideoTest, EachModeSetsItsConstantsAndSurfaces) {
  struct Case {
    int16_t mode;
    int16_t centreX, centreY, maxX, maxY;
    int rows, width;
    bool frameBuffer;
  };
  // The largest coordinates are one less than the size, as in 319 for a width of 320. Only mode
  // 0x13 has a frame buffer in ordinary memory; the others draw straight into video memory.
  const Case cases[] = {
      {0x13, 160, 100, 319, 199, 200, 320, true},
      {0x10F, 160, 100, 319, 199, 200, 320, false},
      {0x101, 320, 240, 639, 479, 480, 640, false},
      {0x112, 320, 240, 639, 479, 480, 640, false},
  };
  for (const Case& c : cases) {
    restart();
    startMode(c.mode);
    EXPECT_EQ(Display.ScreenCentreX, c.centreX) << c.mode;
    EXPECT_EQ(Display.ScreenCentreY, c.centreY) << c.mode;
    EXPECT_EQ(Display.ScreenMaxX, c.maxX) << c.mode;
    EXPECT_EQ(Display.ScreenMaxY, c.maxY) << c.mode;
    EXPECT_EQ(Display.FrameBuffer != nullptr, c.frameBuffer) << c.mode;
    for (int r = 0; r < 480; ++r) {
      // Entries past the last row of the mode must be 0, so rows 200 to 479 are checked in the
      // 200-line modes too.
      const uint16_t expected = r < c.rows ? static_cast<uint16_t>(r * c.width % 65536) : 0;
      ASSERT_EQ(Display.RowOffsets[r], expected) << c.mode << " row " << r;
    }
    // A pitch only where no row's offset wraps.
    EXPECT_EQ(Display.FramePitch, c.rows * c.width <= 65536 ? static_cast<uint32_t>(c.width) : 0u)
        << c.mode;
    // The entry count is not simply the width or the height: it is 320 for 320x200 but 480 for
    // 640x480.
    EXPECT_EQ(Display.edgeTableEntries, static_cast<size_t>(c.width == 320 ? 320 : 480)) << c.mode;
    for (int32_t* table : Display.EdgeTables) EXPECT_NE(table, nullptr) << c.mode;
  }
}

TEST_F(VideoTest, RowOffsetsWrapAtSixteenBitsInTheWideModes) {
  startMode(0x101);
  // 102 * 640 = 65,280 is the last offset that fits in 16 bits. Row 479 gives 306,560, less four
  // times 65,536, which is 44,416.
  EXPECT_EQ(Display.RowOffsets[102], 65280);
  EXPECT_EQ(Display.RowOffsets[103], 384);  // 65,920 modulo 65,536
  EXPECT_EQ(Display.RowOffsets[479], 44416);
}

TEST_F(VideoTest, VgaFramesAreCopiedToTheScreenAndCleared) {
  startMode(0x13);
  ASSERT_NE(Display.FrameBuffer, nullptr);
  EXPECT_TRUE(std::all_of(Display.FrameBuffer, Display.FrameBuffer + 64000,
                          [](uint8_t b) { return b == 0; }));
  // Marking the first and the last of the 320 * 200 = 64,000 bytes shows a copy that starts late
  // or stops short.
  Display.FrameBuffer[0] = 4;
  Display.FrameBuffer[63999] = 9;
  showFrame(Display.FrameBuffer);
  EXPECT_EQ(machine().framesShown(), 1);
  EXPECT_EQ(machine().vgaMemory()[0], 4);
  EXPECT_EQ(machine().vgaMemory()[63999], 9);
  clearFrame(Display.FrameBuffer);
  EXPECT_TRUE(std::all_of(Display.FrameBuffer, Display.FrameBuffer + 64000,
                          [](uint8_t b) { return b == 0; }));
}

TEST_F(VideoTest, SuperVgaPagesCycleWithTheDrawPageAhead) {
  struct Case {
    int16_t mode;
    uint32_t pageBytes;
  };
  // Each page size is a multiple of 64 KB that holds a whole screen: 640 * 480 = 307,200 bytes in
  // mode 0x101 need five such blocks, 327,680.
  for (const Case& c : {Case{0x10F, 262144}, Case{0x101, 327680}, Case{0x112, 1245184}}) {
    pc::TestMachine& fresh = restart();
    startMode(c.mode);
    EXPECT_EQ(fresh.displayStartOffset(), 0u);
    // After the mode is set, page 0 is on screen and page 1 is the one drawn to.
    EXPECT_EQ(Display.SvgaDraw.drawBase, fresh.vbeMemory() + c.pageBytes);
    std::vector<uint32_t> shown;
    for (int frame = 0; frame < 5; ++frame) {
      showFrame(Display.FrameBuffer);
      shown.push_back(fresh.displayStartOffset() / c.pageBytes);
      // Three pages rotate: after frame 0 page 1 is shown and page 2 drawn, after frame 1 page 2
      // is shown and page 0 drawn.
      const int32_t expectedDraw = (frame + 2) % 3;
      EXPECT_EQ(Display.SvgaDraw.drawBase, fresh.vbeMemory() + expectedDraw * c.pageBytes)
          << c.mode;
      EXPECT_EQ(Display.drawPage, expectedDraw);
      EXPECT_NE(Display.drawPage, Display.shownPage);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 0, 1, 2})) << c.mode;
    std::vector<std::string> pages;  // setting the mode shows no frame of its own
    for (const std::string& line : fresh.trace()) {
      if (line.rfind("page ", 0) == 0) pages.push_back(line);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"page 1", "page 2", "page 0", "page 1", "page 2"}));
    EXPECT_EQ(fresh.framesShown(), 5);
  }
}

TEST_F(VideoTest, SuperVgaClearFrameClearsTheDrawPage) {
  startMode(0x101);
  // Drawn through the kit, at both ends of the page.
  svgaPlotPixel(0, 0, 7);
  svgaPlotPixel(639, 479, 7);
  // Offset 640 * 480 - 1 is the pixel (639, 479). Asserting that it was drawn first keeps the zero
  // checks after clearFrame from passing on a page nobody touched.
  ASSERT_EQ(Display.SvgaDraw.drawBase[640 * 480 - 1], 7);
  clearFrame(Display.FrameBuffer);
  EXPECT_EQ(Display.SvgaDraw.drawBase[0], 0);
  EXPECT_EQ(Display.SvgaDraw.drawBase[640 * 480 - 1], 0);
}

const char kNoVbe[] =
    "This program requires a VESA VBE 1.2 compatible SuperVGA. Try installing\n"
    "the Universal VESA VBE for your video card, or contact your video card\n"
    "vendor and ask for a suitable TSR\n";

TEST_F(VideoTest, MissingOrOldVbeAndRefusedModesEndTheProgram) {
  struct Case {
    uint16_t version;
    std::vector<uint16_t> modes;
    int16_t mode;
    const char* output;
    int status;  // -1: the mode is set
  };
  // The high byte of the version is the major number, so 0x0102 is VBE 1.2, the oldest one
  // accepted. The refusal message prints the mode in decimal: 0x10F is 271 and 0x112 is 274.
  const Case cases[] = {
      {0x0000, {0x101, 0x10F, 0x112}, 0x10F, kNoVbe, 1},
      {0x0101, {0x101, 0x10F, 0x112}, 0x101, kNoVbe, 1},
      {0x8000, {0x101, 0x10F, 0x112}, 0x112, kNoVbe, 1},  // negative as a 16-bit number
      {0x0102, {0x101, 0x10F, 0x112}, 0x10F, "", -1},
      {0x0200, {0x101, 0x112}, 0x10F, "\nERROR: Video mode 271 did not set correctly!\n\n", 1},
      {0x0200, {0x10F}, 0x112, "\nERROR: Video mode 274 did not set correctly!\n\n", 1},
  };
  for (const Case& c : cases) {
    pc::TestMachine& fresh = restart();
    // Version and modes belong to the machine, so they are set after restart() and before
    // startMode() asks for them.
    fresh.setVbeVersion(c.version);
    fresh.setVbeModes(c.modes);
    EXPECT_EQ(exitStatusOf([&] { startMode(c.mode); }), c.status) << c.version << " " << c.mode;
    EXPECT_EQ(fresh.output(), c.output) << c.version << " " << c.mode;
    // A refusal must leave the machine in text mode 3 with no VBE mode set.
    if (c.status != -1) {
      EXPECT_EQ(fresh.vbeMode(), 0);
      EXPECT_EQ(fresh.biosMode(), 3);
    }
  }
}

TEST_F(VideoTest, RestoringLeavesTheRightTextMode) {
  struct Case {
    uint8_t rowsBefore;
    int16_t mode;
    uint8_t rowsAfter;
  };
  // Coming back from VGA mode 0x13 gives 25 rows even when there were 50; the SuperVGA modes bring
  // back the 50.
  for (const Case& c : {Case{25, 0x13, 25}, Case{50, 0x13, 25}, Case{50, 0x101, 50},
                        Case{50, 0x112, 50}, Case{25, 0x10F, 25}}) {
    pc::TestMachine& fresh = restart();
    pc::biosSetVideoMode(3);
    // The font is loaded after mode 3 is set, because setting a text mode brings back its default
    // font and 25 rows.
    if (c.rowsBefore == 50) pc::biosLoad8x8Font();
    startMode(c.mode);
    restoreVideoMode();
    EXPECT_EQ(fresh.biosMode(), 3) << c.mode;
    EXPECT_EQ(fresh.vbeMode(), 0) << c.mode;
    EXPECT_EQ(pc::biosTextRows(), c.rowsAfter) << c.mode;
    // Restoring also gives up the edge tables: the count returns to 0 and the pointers to null.
    EXPECT_EQ(Display.edgeTableEntries, 0u);
    for (int32_t* table : Display.EdgeTables) EXPECT_EQ(table, nullptr);
  }
}

}  // namespace

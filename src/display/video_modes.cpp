// The screen modes: their program-wide constants and surfaces, preparing,
// setting and restoring them.
#include <cstring>
#include <memory>
#include <vector>

#include "display/svga_kit.h"
#include "display/video.h"
#include "pc/pc.h"

// Prepares, sets and undoes the screen modes, leaving every size and surface that drawing needs in
// the one Display record. prepareDisplay comes first, since mode 0x13 needs its FrameBuffer and
// the others a VBE check; setVideoMode then fills in the constants and edge tables.
// restoreVideoMode goes by Display.VideoMode, which setVideoMode does not write, so it must
// already hold the mode in force.
DisplaySurface Display;

namespace {

constexpr size_t kFrameBufferBytes = 64000;
constexpr uint16_t kVbeVersionNeeded = 0x0102;

// The 320-wide modes are 0x13 and 0x10F; the others are 640 x 480.
bool isNarrowMode(int16_t mode) { return mode == kModeVga || mode == kModeSvga320; }

void releaseEdgeTables() {
  for (int i = 0; i < 4; ++i) {
    // Assigning a new vector gives the memory back, and the pointers into it must go too.
    Display.edgeTableStorage[i] = std::vector<int32_t>();
    Display.EdgeTables[i] = nullptr;
  }
  Display.edgeTableEntries = 0;
}

}  // namespace

void prepareDisplay(int16_t mode) {
  if (mode == kModeVga) {
    if (!Display.frameBufferStorage)
      Display.frameBufferStorage = std::make_unique<uint8_t[]>(kFrameBufferBytes);
    std::memset(Display.frameBufferStorage.get(), 0, kFrameBufferBytes);
    Display.FrameBuffer = Display.frameBufferStorage.get();
    Display.frameDrawn = DrawnBox::everything();
    return;
  }
  // Compared as signed numbers, so a result of 0x8000 or above counts as too old.
  if (static_cast<int16_t>(svgaDetect(1)) < static_cast<int16_t>(kVbeVersionNeeded)) {
    pc::print("This program requires a VESA VBE 1.2 compatible SuperVGA. Try installing\n");
    pc::print("the Universal VESA VBE for your video card, or contact your video card\n");
    pc::print("vendor and ask for a suitable TSR\n");
    pc::terminate(1);
  }
}

void setVideoMode(int16_t mode) {
  if (mode != kModeVga) {
    if (svgaSetMode(static_cast<uint16_t>(mode)) == 0) {
      pc::print("\nERROR: Video mode %d did not set correctly!\n\n", mode);
      pc::terminate(1);
    }
  } else {
    biosSetVideoMode(0x13);
    Display.screenHeld = DrawnBox::everything();
  }

  const bool narrow = isNarrowMode(mode);
  const uint16_t width = narrow ? 320 : 640;
  const int16_t rows = narrow ? 200 : 480;
  Display.ScreenCentreX = narrow ? 160 : 320;
  Display.ScreenCentreY = narrow ? 100 : 240;
  Display.ScreenMaxX = static_cast<int16_t>(width - 1);
  Display.ScreenMaxY = static_cast<int16_t>(rows - 1);
  for (int16_t r = 0; r < 480; ++r) {
    // Offsets keep 16 bits: at 640 wide, row 103 gives 65920, stored as 384. FramePitch is then 0,
    // as 480 x 640 exceeds 65536; 200 x 320 = 64000 fits and gives 320.
    Display.RowOffsets[r] = r < rows ? static_cast<uint16_t>(r * width) : 0;
  }
  Display.FramePitch = rows * width <= 65536 ? width : 0;
  Display.edgeTableEntries = narrow ? 320 : 480;
  for (int i = 0; i < 4; ++i) {
    Display.edgeTableStorage[i].assign(Display.edgeTableEntries, 0);
    Display.EdgeTables[i] = Display.edgeTableStorage[i].data();
  }

  if (mode != kModeVga) {
    // svgaSetMode left page 0 selected; with a single page, this falls back to it.
    svgaSelectDrawPage(1);
    svgaClearPage(0);
  }
}

void restoreVideoMode() {
  if (Display.VideoMode == kModeVga) {
    biosSetVideoMode(3);
  } else {
    svgaRestoreTextMode();
  }
  releaseEdgeTables();
}

void resetDisplayState() {
  Display = DisplaySurface{};
  resetSvgaKit();
}

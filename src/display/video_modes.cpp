// The screen modes: their program-wide constants and surfaces, preparing,
// setting and restoring them.
#include <cstring>
#include <memory>
#include <vector>

#include "display/edge_tables.h"
#include "display/svga_kit.h"
#include "display/video.h"
#include "pc/pc.h"
#include "render/textured.h"

int16_t VideoMode = 0;
int16_t ScreenCentreX = 0;
int16_t ScreenCentreY = 0;
int16_t ScreenMaxX = 0;
int16_t ScreenMaxY = 0;
uint8_t* FrameBuffer = nullptr;
uint16_t RowOffsets[480] = {};
int32_t* EdgeTables[4] = {nullptr, nullptr, nullptr, nullptr};
TexturedTriangleFunction TexturedTriangleRoutine = nullptr;
int16_t shownPage = 0;
int16_t drawPage = 1;

namespace {

constexpr size_t kFrameBufferBytes = 64000;
constexpr uint16_t kVbeVersionNeeded = 0x0102;

std::unique_ptr<uint8_t[]> frameBufferStorage;
std::vector<int32_t> edgeTableStorage[4];

// The 320-wide modes are 0x13 and 0x10F; the others are 640 x 480.
bool isNarrowMode(int16_t mode) { return mode == kModeVga || mode == kModeSvga320; }

void releaseEdgeTables() {
  for (int i = 0; i < 4; ++i) {
    edgeTableStorage[i] = std::vector<int32_t>();
    EdgeTables[i] = nullptr;
  }
}

}  // namespace

size_t edgeTableEntries() { return edgeTableStorage[0].size(); }

void prepareDisplay(int16_t mode) {
  if (mode == kModeVga) {
    TexturedTriangleRoutine = fillTexturedTriangleVga;
    if (!frameBufferStorage) frameBufferStorage = std::make_unique<uint8_t[]>(kFrameBufferBytes);
    std::memset(frameBufferStorage.get(), 0, kFrameBufferBytes);
    FrameBuffer = frameBufferStorage.get();
    return;
  }
  if (static_cast<int16_t>(svgaDetect(1)) < static_cast<int16_t>(kVbeVersionNeeded)) {
    pc::print("This program requires a VESA VBE 1.2 compatible SuperVGA. Try installing\n");
    pc::print("the Universal VESA VBE for your video card, or contact your video card\n");
    pc::print("vendor and ask for a suitable TSR\n");
    pc::terminate(1);
  }
  TexturedTriangleRoutine = fillTexturedTriangleSvga;
}

void setVideoMode(int16_t mode) {
  if (mode != kModeVga) {
    if (svgaSetMode(static_cast<uint16_t>(mode)) == 0) {
      pc::print("\nERROR: Video mode %d did not set correctly!\n\n", mode);
      pc::terminate(1);
    }
  } else {
    biosSetVideoMode(0x13);
  }

  const bool narrow = isNarrowMode(mode);
  const uint16_t width = narrow ? 320 : 640;
  const int16_t rows = narrow ? 200 : 480;
  ScreenCentreX = narrow ? 160 : 320;
  ScreenCentreY = narrow ? 100 : 240;
  ScreenMaxX = static_cast<int16_t>(width - 1);
  ScreenMaxY = static_cast<int16_t>(rows - 1);
  for (int16_t r = 0; r < 480; ++r) {
    RowOffsets[r] = r < rows ? static_cast<uint16_t>(r * width) : 0;
  }
  for (int i = 0; i < 4; ++i) {
    edgeTableStorage[i].assign(static_cast<size_t>(narrow ? 320 : 480), 0);
    EdgeTables[i] = edgeTableStorage[i].data();
  }

  if (mode != kModeVga) {
    svgaSelectDrawPage(1);
    svgaClearPage(0);
  }
}

void restoreVideoMode() {
  if (VideoMode == kModeVga) {
    biosSetVideoMode(3);
  } else {
    svgaRestoreTextMode();
  }
  releaseEdgeTables();
}

void resetDisplayState() {
  VideoMode = 0;
  ScreenCentreX = ScreenCentreY = ScreenMaxX = ScreenMaxY = 0;
  frameBufferStorage.reset();
  FrameBuffer = nullptr;
  std::memset(RowOffsets, 0, sizeof RowOffsets);
  releaseEdgeTables();
  TexturedTriangleRoutine = nullptr;
  shownPage = 0;
  drawPage = 1;
}

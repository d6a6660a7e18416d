// Showing and clearing frames, and the BIOS mode set.
#include <cstring>

#include "display/svga_kit.h"
#include "display/video.h"
#include "pc/pc.h"

namespace {
constexpr size_t kFrameBufferBytes = 64000;
}

void biosSetVideoMode(uint8_t mode) { pc::biosSetVideoMode(mode); }

void clearFrameBuffer(uint8_t* buffer) {
  if (buffer != nullptr) std::memset(buffer, 0, kFrameBufferBytes);
}

void copyFrameBufferToScreen(const uint8_t* buffer) {
  if (buffer != nullptr) pc::videoBlockCopy(0, buffer, kFrameBufferBytes);
}

void clearFrame(uint8_t* buffer) {
  if (Display.VideoMode == kModeVga) {
    clearFrameBuffer(buffer);
  } else {
    svgaClearPage(0);
  }
}

void showFrame(uint8_t* buffer) {
  if (Display.VideoMode == kModeVga) {
    copyFrameBufferToScreen(buffer);
    return;
  }
  // Three pages: the page just drawn is shown, and drawing moves on to the
  // third page, which is not on display.
  Display.shownPage = static_cast<int16_t>((Display.shownPage + 1) % 3);
  svgaSelectShownPage(Display.shownPage);
  Display.drawPage = static_cast<int16_t>((Display.drawPage + 1) % 3);
  svgaSelectDrawPage(Display.drawPage);
}

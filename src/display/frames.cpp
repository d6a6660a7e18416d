// Showing and clearing frames, and the BIOS mode set.
//
// In mode 0x13 only the rows drawn in this frame or the last are moved and
// only those drawn are cleared: everywhere else both the FrameBuffer and video
// memory hold colour 0 already, so video memory ends up exactly as a move of
// the whole screen leaves it.
#include <algorithm>
#include <cstring>

#include "display/svga_kit.h"
#include "display/video.h"
#include "pc/pc.h"

namespace {
constexpr size_t kFrameBufferBytes = 64000;
constexpr size_t kRowBytes = 320;
constexpr int16_t kLastRow = 199;

// Rows first to last of a box, the whole screen when it is not known.
struct RowSpan {
  int16_t first, last;
};
RowSpan rowsOf(const DrawnBox& box) {
  if (box.whole) return {0, kLastRow};
  if (box.empty()) return {0, -1};
  return {std::max<int16_t>(box.y0, 0), std::min(box.y1, kLastRow)};
}
}  // namespace

void biosSetVideoMode(uint8_t mode) { pc::biosSetVideoMode(mode); }

void markDrawn(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  if (Display.VideoMode == kModeVga) {
    Display.frameDrawn.add(x0, y0, x1, y1);
  } else {
    svgaMarkDrawn(x0, y0, x1, y1);
  }
}

void clearFrameBuffer(uint8_t* buffer) {
  if (buffer == nullptr) return;
  std::memset(buffer, 0, kFrameBufferBytes);
  if (buffer == Display.FrameBuffer) Display.frameDrawn = DrawnBox::nothing();
}

void copyFrameBufferToScreen(const uint8_t* buffer) {
  if (buffer == nullptr) return;
  if (buffer != Display.FrameBuffer) {
    pc::videoBlockCopy(0, buffer, kFrameBufferBytes);
    Display.screenHeld = DrawnBox::everything();
    return;
  }
  // The rows this frame drew and the rows the last one left on the screen.
  const RowSpan drawn = rowsOf(Display.frameDrawn);
  const RowSpan held = rowsOf(Display.screenHeld);
  RowSpan rows = drawn;
  if (held.first <= held.last) {
    rows = drawn.first <= drawn.last
               ? RowSpan{std::min(drawn.first, held.first), std::max(drawn.last, held.last)}
               : held;
  }
  Display.screenHeld = Display.frameDrawn;
  if (rows.first == 0 && rows.last == kLastRow) {
    pc::videoBlockCopy(0, buffer, kFrameBufferBytes);
    return;
  }
  if (rows.first <= rows.last) {
    const size_t from = rows.first * kRowBytes;
    pc::videoBlockCopy(static_cast<uint16_t>(from), buffer + from,
                       (rows.last - rows.first + 1) * kRowBytes);
  }
  pc::videoShowFrame();
}

void clearFrame(uint8_t* buffer) {
  if (Display.VideoMode != kModeVga) {
    svgaClearPage(0);
    return;
  }
  if (buffer == nullptr) return;
  if (buffer != Display.FrameBuffer || Display.frameDrawn.whole) {
    clearFrameBuffer(buffer);
    return;
  }
  const RowSpan rows = rowsOf(Display.frameDrawn);
  if (rows.first <= rows.last) {
    std::memset(buffer + rows.first * kRowBytes, 0, (rows.last - rows.first + 1) * kRowBytes);
  }
  Display.frameDrawn = DrawnBox::nothing();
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

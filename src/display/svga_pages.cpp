// Selecting the page drawn on and the page shown.
#include "display/svga_kit.h"
#include "display/svga_kit_state.h"
#include "display/video.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint8_t kStartAddressHigh = 0x0C;
constexpr uint8_t kStartAddressLow = 0x0D;
// A retrace that never comes must not hang the program.
constexpr int32_t kRetracePolls = 1 << 20;

// Waits for the start of the next vertical retrace.
void waitForRetrace() {
  for (int32_t i = 0; i < kRetracePolls && (pc::inp(kInputStatus) & kVerticalRetrace) != 0; ++i) {
  }
  for (int32_t i = 0; i < kRetracePolls && (pc::inp(kInputStatus) & kVerticalRetrace) == 0; ++i) {
  }
}

}  // namespace

void svgaSelectDrawPage(int16_t page) {
  if (!SvgaKit.modeActive) return;
  // A page the memory cannot hold falls back to the first.
  if (page < 0 || page >= SvgaKit.pageCount) page = 0;
  SvgaKit.drawPage = page;
  SvgaKit.drawOffset = static_cast<uint32_t>(page) * SvgaKit.pageSize;
  Display.SvgaDraw.drawBase =
      SvgaKit.linear != nullptr ? SvgaKit.linear + SvgaKit.drawOffset : nullptr;
}

void svgaSelectShownPage(int16_t page) {
  if (!SvgaKit.modeActive || page < 0 || page >= SvgaKit.pageCount) return;
  const uint32_t offset = static_cast<uint32_t>(page) * SvgaKit.pageSize;
  // The BIOS call is tried with the first page shown; where it fails, the CRT
  // controller's start address takes its place from then on.
  if (!SvgaKit.displayStartProbed || SvgaKit.displayStartWorks) {
    const uint32_t line = offset / SvgaKit.bytesPerLine;
    const uint32_t pixel = offset % SvgaKit.bytesPerLine / SvgaKit.bytesPerPixel;
    const bool moved =
        pc::vbeSetDisplayStart(static_cast<uint16_t>(pixel), static_cast<uint16_t>(line), false) ==
        pc::kVbeSuccess;
    if (!SvgaKit.displayStartProbed) {
      SvgaKit.displayStartProbed = true;
      SvgaKit.displayStartWorks = moved;
    }
  }
  if (!SvgaKit.displayStartWorks) {
    // The CRT controller counts its start address in 32-bit words.
    const uint32_t address = offset >> 2;
    pc::outp(kCrtcIndex, kStartAddressHigh);
    pc::outp(kCrtcData, static_cast<uint8_t>(address >> 8));
    pc::outp(kCrtcIndex, kStartAddressLow);
    pc::outp(kCrtcData, static_cast<uint8_t>(address));
  }
  waitForRetrace();
}

// The SuperVGA adapter behind the VESA BIOS Extensions: 4 MB of memory with a
// 64 KB window at 0xA000 and a linear frame buffer, three modes, display start.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/machine.h"

namespace pc {
namespace {

// Status of a call that is supported (AL = 4Fh) but failed (AH = 01h). It is kept for requests the
// adapter cannot meet; with version 0 the calls below return noVbe's value instead.
constexpr uint16_t kVbeFailed = 0x014F;
constexpr VbeModeLayout kLayouts[] = {
    {0x101, 640, 480, 8},
    {0x10F, 320, 200, 32},
    {0x112, 640, 480, 32},
};

bool accepted(const Machine& m, uint16_t mode) {
  return std::find(m.vbe.modes.begin(), m.vbe.modes.end(), mode) != m.vbe.modes.end();
}

// The known layout of a mode this adapter accepts, or nullptr.
const VbeModeLayout* offeredLayout(const Machine& m, uint16_t mode) {
  // Takes a bare mode number: flag bits left in it would match nothing. An accepted number without
  // an entry in kLayouts still ends as nullptr.
  if (m.vbe.version == 0 || !accepted(m, mode)) return nullptr;
  return findVbeLayout(mode);
}

// What int 10h leaves in AX when no VBE BIOS answers: AH = 4Fh, AL = function.
uint16_t noVbe(uint8_t function) { return static_cast<uint16_t>(0x4F00 | function); }

}  // namespace

const VbeModeLayout* findVbeLayout(uint16_t mode) {
  for (const VbeModeLayout& layout : kLayouts) {
    if (layout.mode == mode) return &layout;
  }
  return nullptr;
}

// Rounds a screen up to whole 64 KB banks, so that each page starts on a bank boundary: 640 x 480
// at 8 bits is 307200 bytes and gives 327680, five banks.
uint32_t vbePageBytes(const VbeModeLayout& layout) {
  uint32_t bytes = uint32_t{layout.width} * (layout.bitsPerPixel / 8) * layout.height;
  return (bytes + 0xFFFFu) & ~0xFFFFu;
}

uint16_t vbeGetControllerInfo(VbeInfoBlock& info) {
  const Machine& m = machine();
  // Cleared before the version check, so a failed call leaves no old values behind.
  info = VbeInfoBlock{};
  if (m.vbe.version == 0) return noVbe(0x00);
  std::memcpy(info.signature, "VESA", 4);
  info.version = m.vbe.version;
  std::snprintf(info.oemString, sizeof info.oemString, "trovak emulated SuperVGA");
  info.capabilities = 0;  // a 6-bit DAC, VGA compatible
  info.modes = m.vbe.modes;
  info.totalMemory = static_cast<uint16_t>(kVbeMemoryBytes / 65536u);
  return kVbeSuccess;
}

uint16_t vbeGetModeInfo(uint16_t mode, VbeModeInfoBlock& info) {
  const Machine& m = machine();
  info = VbeModeInfoBlock{};
  if (m.vbe.version == 0) return noVbe(0x01);
  // The mask drops the linear (bit 14) and keep-memory (bit 15) flags.
  const VbeModeLayout* layout = offeredLayout(m, mode & 0x1FF);
  if (layout == nullptr) return kVbeFailed;
  bool linear = m.vbe.version >= 0x0200;
  info.modeAttributes = static_cast<uint16_t>(0x1B | (linear ? 0x80 : 0));
  info.windowGranularityKb = 64;
  info.windowSizeKb = 64;
  info.windowSegment = 0xA000;
  info.bytesPerScanLine = static_cast<uint16_t>(layout->width * (layout->bitsPerPixel / 8));
  info.xResolution = layout->width;
  info.yResolution = layout->height;
  info.bitsPerPixel = layout->bitsPerPixel;
  uint32_t pages = kVbeMemoryBytes / vbePageBytes(*layout);
  // The field counts the pages beyond the first: mode 0x101 fits 12 pages of 327680 bytes in 4 MB
  // and reports 11.
  info.numberOfImagePages = static_cast<uint8_t>(std::min<uint32_t>(pages - 1, 255));
  if (layout->bitsPerPixel == 8) {
    info.memoryModel = 4;
  } else {
    info.memoryModel = 6;
    info.redMaskSize = 8;
    info.redFieldPosition = 16;
    info.greenMaskSize = 8;
    info.greenFieldPosition = 8;
    info.blueMaskSize = 8;
    info.blueFieldPosition = 0;
    info.reservedMaskSize = 8;
    info.reservedFieldPosition = 24;
  }
  info.physBasePtr = linear ? kVbeLinearBase : 0;
  return kVbeSuccess;
}

uint16_t vbeSetMode(uint16_t mode) {
  Machine& m = machine();
  if (m.vbe.version == 0) return noVbe(0x02);
  bool linear = (mode & 0x4000) != 0;
  bool keepMemory = (mode & 0x8000) != 0;
  uint16_t number = mode & 0x1FF;
  if (number < 0x100) {  // the standard VGA modes go through the BIOS
    biosSetVideoMode(static_cast<uint8_t>(number));
    return kVbeSuccess;
  }
  const VbeModeLayout* layout = offeredLayout(m, number);
  // Refused before any state changes, so a failed call leaves the current mode running.
  if (layout == nullptr || (linear && m.vbe.version < 0x0200)) return kVbeFailed;
  char line[24];
  std::snprintf(line, sizeof line, "vbe-mode 0x%03X", number);
  traceEvent(line);
  m.biosMode = kModeVbe;
  m.vbeMode = number;
  // Display starts and the page number of each shown frame are worked out from this copy, so it
  // must change together with vbeMode.
  m.vbeLayout = *layout;
  m.vbeBank = 0;
  m.displayStart = 0;
  m.graphicsMode = true;
  m.framesSinceModeSet = 0;
  if (!keepMemory) std::memset(m.vbeMemory.data(), 0, m.vbeMemory.size());
  m.host->graphicsModeSet(layout->width, layout->height, layout->bitsPerPixel);
  return kVbeSuccess;
}

uint16_t vbeSetBank(uint8_t window, uint16_t bank) {
  Machine& m = machine();
  if (m.vbe.version == 0) return noVbe(0x05);
  // Banks 0 to 63 cover the 4 MB; videoSegment adds bank * 65536 without a check of its own. Both
  // windows share the one bank.
  if (window > 1 || uint32_t{bank} >= kVbeMemoryBytes / 65536u) return kVbeFailed;
  m.vbeBank = bank;
  return kVbeSuccess;
}

uint16_t vbeSetDisplayStart(uint16_t firstPixel, uint16_t firstLine, bool /*waitRetrace*/) {
  Machine& m = machine();
  if (m.vbe.version == 0) return noVbe(0x07);
  if (m.biosMode != kModeVbe) return kVbeFailed;
  const VbeModeLayout& layout = m.vbeLayout;
  uint32_t bytesPerLine = uint32_t{layout.width} * (layout.bitsPerPixel / 8);
  uint64_t start =
      uint64_t{firstLine} * bytesPerLine + uint64_t{firstPixel} * (layout.bitsPerPixel / 8);
  if (start + uint64_t{bytesPerLine} * layout.height > kVbeMemoryBytes) return kVbeFailed;
  m.displayStart = static_cast<uint32_t>(start);
  // Comes after displayStart is set, because the frame's page number is read from it. Presenting
  // also delivers waiting keys before this call returns.
  presentFrame();
  return kVbeSuccess;
}

uint16_t vbeSetDacWidth(uint8_t bits) {
  const Machine& m = machine();
  if (m.vbe.version == 0) return noVbe(0x08);
  // Only the 6-bit width is accepted, matching the 6-bit levels that the DAC writes store.
  if (m.vbe.version < 0x0102 || bits != 6) return kVbeFailed;
  return kVbeSuccess;
}

}  // namespace pc

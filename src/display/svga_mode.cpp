// Setting a SuperVGA mode, going back to text mode and loading the palette.
#include <algorithm>

#include "display/svga_kit.h"
#include "display/svga_kit_state.h"
#include "display/video.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t kLinearFrameBufferBit = 0x4000;
constexpr uint16_t kModeSupported = 0x0001;
constexpr uint16_t kModeHasLinearBuffer = 0x0080;
constexpr uint32_t kPageAlignment = 65536;

// Takes the layout of the mode just set into the kit. False when the layout
// cannot be drawn on (no pixels, an unknown depth, lines shorter than a row).
bool takeLayout(const pc::VbeModeInfoBlock& info) {
  const uint8_t bytesPerPixel = static_cast<uint8_t>((info.bitsPerPixel + 7) / 8);
  if (info.xResolution == 0 || info.yResolution == 0 || info.xResolution > 0x7FFF ||
      info.yResolution > 0x7FFF || bytesPerPixel == 0 || bytesPerPixel > 4 ||
      info.bytesPerScanLine < static_cast<uint32_t>(info.xResolution) * bytesPerPixel) {
    return false;
  }
  SvgaKit.bytesPerLine = info.bytesPerScanLine;
  SvgaKit.width = static_cast<int16_t>(info.xResolution);
  SvgaKit.height = static_cast<int16_t>(info.yResolution);
  SvgaKit.bitsPerPixel = info.bitsPerPixel;
  SvgaKit.bytesPerPixel = bytesPerPixel;
  SvgaKit.fields = svgaColourFieldsFor(info);

  const uint32_t pageBytes = SvgaKit.bytesPerLine * static_cast<uint32_t>(SvgaKit.height);
  SvgaKit.pageSize = (pageBytes + kPageAlignment - 1) / kPageAlignment * kPageAlignment;

  // Pages the mode offers, as far as the memory holds them.
  uint32_t pages = static_cast<uint32_t>(info.numberOfImagePages) + 1;
  if (SvgaKit.adapterMemory != 0) {
    uint32_t fitting = SvgaKit.adapterMemory / SvgaKit.pageSize;
    if (fitting == 0 && pageBytes <= SvgaKit.adapterMemory) fitting = 1;
    pages = std::min(pages, fitting);
  }
  if (pages == 0) return false;
  SvgaKit.pageCount = static_cast<int16_t>(std::min<uint32_t>(pages, 0x7FFF));

  const uint32_t granularity = static_cast<uint32_t>(info.windowGranularityKb) * 1024u;
  SvgaKit.bankUnit = granularity != 0 && granularity <= 65536 ? granularity : 65536;
  SvgaKit.currentBank = -1;
  return true;
}

// The linear frame buffer of the mode, mapped; nullptr when there is none.
uint8_t* mapLinearBuffer(const pc::VbeModeInfoBlock& info) {
  if ((info.modeAttributes & kModeHasLinearBuffer) == 0 || info.physBasePtr == 0) return nullptr;
  uint32_t bytes = SvgaKit.adapterMemory;
  if (bytes == 0) {
    const uint32_t pageBytes = static_cast<uint32_t>(info.bytesPerScanLine) * info.yResolution;
    const uint32_t pageSize = (pageBytes + kPageAlignment - 1) / kPageAlignment * kPageAlignment;
    bytes = pageSize * (static_cast<uint32_t>(info.numberOfImagePages) + 1);
  }
  return pc::mapPhysicalMemory(info.physBasePtr, bytes);
}

}  // namespace

int16_t svgaSetMode(uint16_t mode) {
  pc::VbeModeInfoBlock info{};
  if (pc::vbeGetModeInfo(mode, info) != pc::kVbeSuccess) return 0;
  if ((info.modeAttributes & kModeSupported) == 0) return 0;

  if (SvgaKit.adapterMemory == 0) {
    pc::VbeInfoBlock controller{};
    if (pc::vbeGetControllerInfo(controller) == pc::kVbeSuccess) {
      SvgaKit.adapterMemory = static_cast<uint32_t>(controller.totalMemory) * 65536u;
    }
  }

  // The text mode to go back to; a second mode set keeps the first record.
  if (!SvgaKit.modeActive) {
    SvgaKit.savedTextMode = pc::biosGetVideoMode();
    SvgaKit.savedTextRows = pc::biosTextRows();
    SvgaKit.textModeSaved = true;
  }

  uint8_t* linear = mapLinearBuffer(info);
  bool set = false;
  if (linear != nullptr) {
    set = pc::vbeSetMode(static_cast<uint16_t>(mode | kLinearFrameBufferBit)) == pc::kVbeSuccess;
    if (!set) linear = nullptr;
  }
  if (!set) set = pc::vbeSetMode(mode) == pc::kVbeSuccess;
  if (!set) return 0;

  // The layout as the mode in force reports it.
  pc::VbeModeInfoBlock layout{};
  if (pc::vbeGetModeInfo(mode, layout) != pc::kVbeSuccess) layout = info;
  SvgaKit.modeActive = true;
  SvgaKit.mode = mode;
  SvgaKit.linear = linear;
  if (!takeLayout(layout)) {
    svgaRestoreTextMode();
    return 0;
  }

  // Whether the BIOS moves the display start is found out at the first page shown.
  SvgaKit.displayStartProbed = !SvgaKit.probeDisplayStart;
  SvgaKit.displayStartWorks = false;

  // Nothing is known of what the pages hold.
  for (SvgaKitState::PageContents& page : SvgaKit.pages) page = {};
  Display.SvgaDraw.bytesPerLine = SvgaKit.bytesPerLine;
  Display.SvgaDraw.bytesPerPixel = SvgaKit.bytesPerPixel;
  Display.SvgaDraw.width = SvgaKit.width;
  Display.SvgaDraw.height = SvgaKit.height;
  svgaSelectDrawPage(0);
  return 1;
}

void svgaRestoreTextMode() {
  const uint8_t textMode = SvgaKit.textModeSaved ? SvgaKit.savedTextMode : 3;
  const uint8_t rows = SvgaKit.textModeSaved ? SvgaKit.savedTextRows : 25;
  pc::biosSetVideoMode(textMode);
  if (rows > 25) pc::biosLoad8x8Font();

  SvgaKit.modeActive = false;
  SvgaKit.mode = 0;
  SvgaKit.linear = nullptr;
  SvgaKit.pageCount = 0;
  SvgaKit.drawOffset = 0;
  SvgaKit.drawPage = 0;
  SvgaKit.textModeSaved = false;
  Display.SvgaDraw = SvgaSurface{};
}

void svgaLoadPalette(int16_t first, int16_t count, const uint8_t* entries) {
  if (entries == nullptr || first < 0 || count <= 0 || first >= 256) return;
  const int16_t loaded = std::min<int16_t>(count, static_cast<int16_t>(256 - first));
  pc::biosSetDacBlock(static_cast<uint16_t>(first), static_cast<uint16_t>(loaded), entries);
}

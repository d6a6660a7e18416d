// Detection of the VESA BIOS Extensions and the kit's program-wide state.
#include <cstring>

#include "display/svga_kit.h"
#include "display/svga_kit_state.h"
#include "display/video.h"
#include "pc/pc.h"

SvgaKitState SvgaKit;

uint16_t svgaDetect(int16_t probe) {
  // The controller information comes back through a buffer below 1 MB.
  if (SvgaKit.realBuffer == nullptr) {
    SvgaKit.realBuffer = pc::allocRealSegment(1024);
    if (SvgaKit.realBuffer == nullptr) {
      pc::printError("PM_allocRealSeg failed!\n");
      pc::terminate(1);
    }
  }
  SvgaKit.probeDisplayStart = probe != 0;

  pc::VbeInfoBlock info{};
  std::memcpy(info.signature, "VBE2", 4);  // asks a VBE 2.0 BIOS for its full block
  if (pc::vbeGetControllerInfo(info) != pc::kVbeSuccess) return 0;
  if (std::memcmp(info.signature, "VESA", 4) != 0) return 0;
  SvgaKit.adapterMemory = static_cast<uint32_t>(info.totalMemory) * 65536u;
  return info.version;
}

void resetSvgaKit() {
  SvgaKit = SvgaKitState{};
  Display.SvgaDraw = SvgaSurface{};
}

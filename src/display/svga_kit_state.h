// The SuperVGA kit's own state: the adapter, the mode in force, its memory
// layout and colour fields. Only the kit's files (and its tests) see it.
#pragma once

#include <cstdint>

#include "display/drawn_box.h"

namespace pc {
struct VbeModeInfoBlock;
}

// Size and position of one colour channel inside a direct-colour pixel.
struct SvgaColourField {
  uint8_t size;
  uint8_t position;
};

struct SvgaColourFields {
  SvgaColourField red;
  SvgaColourField green;
  SvgaColourField blue;
};

struct SvgaKitState {
  void* realBuffer = nullptr;       // the 1,024-byte real-mode buffer, once obtained
  bool probeDisplayStart = true;    // detection asked for probing of 4F07h
  bool displayStartProbed = false;  // 4F07h was tried in the mode in force
  bool displayStartWorks = false;   // and answered
  uint32_t adapterMemory = 0;       // bytes of video memory, 0 when not known

  bool textModeSaved = false;  // the text mode below was recorded
  uint8_t savedTextMode = 3;
  uint8_t savedTextRows = 25;

  bool modeActive = false;
  uint16_t mode = 0;
  uint8_t* linear = nullptr;  // the linear frame buffer; nullptr when banked
  uint32_t bankUnit = 65536;  // bytes per bank step (window granularity)
  int32_t currentBank = -1;   // bank in the window, -1 when unknown
  uint32_t bytesPerLine = 0;
  int16_t width = 0;
  int16_t height = 0;
  uint8_t bitsPerPixel = 0;
  uint8_t bytesPerPixel = 0;
  SvgaColourFields fields{};  // as the mode reports them (all zero when it does not)
  uint32_t pageSize = 0;      // bytes per line x height, rounded up to 64 KB
  int16_t pageCount = 0;      // pages that the mode and the memory hold
  uint32_t drawOffset = 0;    // byte offset of the draw page
  int16_t drawPage = 0;       // and its number

  // What the first pages hold besides the colour they were last cleared to,
  // so that a clear fills only that; a page beyond them is always cleared
  // whole.
  static constexpr int kTrackedPages = 3;
  struct PageContents {
    DrawnBox drawn;       // whole: not known
    uint32_t colour = 0;  // the colour of everything else
  };
  PageContents pages[kTrackedPages];
  PageContents* drawPageContents() {
    return drawPage >= 0 && drawPage < kTrackedPages ? &pages[drawPage] : nullptr;
  }
};

extern SvgaKitState SvgaKit;

// The colour fields of a mode: those its mode information gives, or the usual
// layout of its depth when the masks are all zero.
SvgaColourFields svgaColourFieldsFor(const pc::VbeModeInfoBlock& info);
// The usual layout of a depth: 5-5-5, 5-6-5 or 8-8-8.
SvgaColourFields svgaDefaultColourFields(uint8_t bitsPerPixel);
uint32_t svgaPackWithFields(const SvgaColourFields& fields, uint8_t red, uint8_t green,
                            uint8_t blue);

// Writes bytes into video memory at a byte offset from its start, through the
// linear frame buffer or bank by bank through the window.
void svgaWriteVideo(uint32_t offset, const uint8_t* bytes, uint32_t count);

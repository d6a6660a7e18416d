/*
 * Owns the single program-wide machine and turns its video memory into RGB pictures. installHost
 * must run before anything that goes through machine(), which aborts otherwise. For a picture,
 * currentDisplay picks the memory and its layout by mode, dacColours expands the palette once, and
 * displayRowRgb converts row by row; displayRgb chains the three.
 */
#include "pc/machine.h"

#include <cstdlib>

namespace pc {

Machine* TheMachine = nullptr;

// Any earlier machine is deleted with all its state, so references from machine() and views into
// its memory dangle afterwards.
void installHost(Host* host, const VbeConfig& vbe) {
  delete TheMachine;
  TheMachine = new Machine();
  TheMachine->host = host;
  TheMachine->vbe = vbe;
  TheMachine->vectors[9] = &biosKeyboardHandler;
  TheMachine->startMicros = host->monotonicMicros();
}

void removeHost() {
  delete TheMachine;
  TheMachine = nullptr;
}

Machine& machine() {
  if (TheMachine == nullptr) std::abort();  // a pc:: call before any host was installed
  return *TheMachine;
}

void traceEvent(const std::string& line) { machine().host->trace(line); }

// The view borrows the machine's buffers rather than copying them, so later drawing shows through
// it.
DisplayView currentDisplay(uint64_t blinkPhase) {
  Machine& m = machine();
  if (!m.graphicsMode) return textDisplay(blinkPhase);
  DisplayView view;
  view.dac = m.dac;
  if (m.biosMode == 0x13) {
    view.width = 320;
    view.height = 200;
    view.bitsPerPixel = 8;
    view.pixels = m.vgaMemory.data();
    view.bytesPerLine = 320;
  } else if (m.biosMode == kModeVbe) {
    const VbeModeLayout& layout = m.vbeLayout;
    view.width = layout.width;
    view.height = layout.height;
    view.bitsPerPixel = layout.bitsPerPixel;
    view.bytesPerLine = static_cast<size_t>(layout.width) * (layout.bitsPerPixel / 8);
    size_t pageBytes = view.bytesPerLine * layout.height;
    size_t start = m.displayStart;
    // Pulls a late start back so a whole page fits: 640 x 480 at 8 bits needs 307,200 of 4,194,304
    // bytes, so start stops at 3,887,104.
    if (start + pageBytes > m.vbeMemory.size()) start = m.vbeMemory.size() - pageBytes;
    view.pixels = m.vbeMemory.data() + start;
  }
  return view;
}

void dacColours(const uint8_t* dac, uint32_t colours[256]) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* entry = dac + i * 3;
    // Levels 63, 0, 0 give 0xFF0000.
    colours[i] =
        (uint32_t{dacTo8(entry[0])} << 16) | (uint32_t{dacTo8(entry[1])} << 8) | dacTo8(entry[2]);
  }
}

void displayRowRgb(const DisplayView& view, int y, const uint32_t colours[256], uint32_t* row) {
  const uint8_t* source = view.pixels + y * view.bytesPerLine;
  if (view.bitsPerPixel == 8) {
    for (int x = 0; x < view.width; ++x) row[x] = colours[source[x]];
    return;
  }
  // 32-bit pixels lie blue, green, red in memory; the fourth byte is ignored.
  for (int x = 0; x < view.width; ++x) {
    const uint8_t* p = source + x * 4;
    row[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
}

// Uses blink phase 0, so a text screen comes out with cursor and blinking characters visible.
std::vector<uint32_t> displayRgb(int& width, int& height) {
  DisplayView view = currentDisplay();
  width = view.width;
  height = view.height;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
  uint32_t colours[256];
  dacColours(view.dac, colours);
  for (int y = 0; y < height; ++y) {
    displayRowRgb(view, y, colours, pixels.data() + static_cast<size_t>(y) * width);
  }
  return pixels;
}

uint64_t deliveryPointsRun() { return machine().deliveryPoint; }

size_t keyBytesQueued() { return machine().keyQueue.size(); }

}  // namespace pc

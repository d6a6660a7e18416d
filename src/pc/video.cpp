// BIOS video modes, the VGA ports and video memory, and frames put on the display.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/machine.h"

namespace pc {

void biosSetVideoMode(uint8_t mode) {
  Machine& m = machine();
  char line[24];
  std::snprintf(line, sizeof line, "mode 0x%02X", mode);
  traceEvent(line);
  m.vbeMode = 0;
  m.vbeBank = 0;
  m.displayStart = 0;
  m.framesSinceModeSet = 0;
  m.biosMode = mode;
  if (mode == 0x13) {
    m.graphicsMode = true;
    std::fill(m.vgaMemory.begin(), m.vgaMemory.end(), 0);
    m.host->graphicsModeSet(320, 200, 8);
  } else {
    m.graphicsMode = false;
    m.textRows = 25;
    m.textMemory = blankTextMemory();
    m.cursorColumn = 0;
    m.cursorRow = 0;
    m.host->textModeSet();
  }
}

uint8_t biosGetVideoMode() { return machine().biosMode; }

uint8_t biosTextRows() {
  const Machine& m = machine();
  return m.graphicsMode ? 25 : m.textRows;
}

void biosLoad8x8Font() {
  Machine& m = machine();
  if (m.graphicsMode) return;
  // The cells stay where they are in memory: the first 25 rows now fill the
  // top half of the screen.
  m.textRows = 50;
  m.host->textScreenChanged();
}

void biosSetDacBlock(uint16_t first, uint16_t count, const uint8_t* entries) {
  Machine& m = machine();
  if (entries == nullptr || first >= 256) return;
  if (count > 256 - first) count = static_cast<uint16_t>(256 - first);
  for (size_t i = 0; i < size_t{count} * 3; ++i) m.dac[first * 3 + i] = entries[i] & 0x3F;
  if (count == 256) traceEvent("dac 256");
}

uint8_t inp(uint16_t port) {
  Machine& m = machine();
  switch (port) {
    case 0x20:
      return 0;
    case 0x21:
      return m.picMask;
    case 0x60:
      return m.port60;
    case 0x61:
      return m.port61;
    case 0x3C7:
      return 0;
    case 0x3C8:
      return m.dacWriteIndex;
    case 0x3C9: {
      uint8_t value = m.dac[m.dacReadIndex * 3 + m.dacReadComponent];
      if (++m.dacReadComponent == 3) {
        m.dacReadComponent = 0;
        ++m.dacReadIndex;
      }
      return value;
    }
    case 0x3D4:
      return m.crtcIndex;
    case 0x3D5:
      if (m.crtcIndex == 0x0C) return static_cast<uint8_t>(m.crtcStart >> 8);
      if (m.crtcIndex == 0x0D) return static_cast<uint8_t>(m.crtcStart & 0xFF);
      return 0;
    case 0x3DA:
      // The vertical retrace bit changes on every read, so that waiting for
      // the retrace to end and then to begin always finishes.
      m.retraceToggle ^= 0x08;
      return m.retraceToggle;
    default:
      return 0xFF;
  }
}

void outp(uint16_t port, uint8_t value) {
  Machine& m = machine();
  switch (port) {
    case 0x20:
      if (value == 0x20) m.irq1InService = false;
      break;
    case 0x21:
      m.picMask = value;
      break;
    case 0x61:
      m.port61 = value;
      break;
    case 0x3C7:
      m.dacReadIndex = value;
      m.dacReadComponent = 0;
      break;
    case 0x3C8:
      m.dacWriteIndex = value;
      m.dacWriteComponent = 0;
      m.dacUploadCount = value == 0 ? 0 : -1;
      break;
    case 0x3C9:
      m.dac[m.dacWriteIndex * 3 + m.dacWriteComponent] = value & 0x3F;
      if (++m.dacWriteComponent == 3) {
        m.dacWriteComponent = 0;
        ++m.dacWriteIndex;
      }
      if (m.dacUploadCount >= 0 && ++m.dacUploadCount == 768) {
        traceEvent("dac 256");
        m.dacUploadCount = -1;
      }
      break;
    case 0x3D4:
      m.crtcIndex = value;
      break;
    case 0x3D5:
      if (m.crtcIndex == 0x0C) {
        m.crtcStart = static_cast<uint16_t>((m.crtcStart & 0x00FF) | (value << 8));
      } else if (m.crtcIndex == 0x0D) {
        m.crtcStart = static_cast<uint16_t>((m.crtcStart & 0xFF00) | value);
      } else {
        break;
      }
      // In the SuperVGA modes the start address counts 4-byte units.
      if (m.biosMode == kModeVbe) {
        uint32_t start = uint32_t{m.crtcStart} * 4;
        if (start < m.vbeMemory.size()) m.displayStart = start;
      }
      break;
    default:
      break;
  }
}

uint8_t* videoSegment() {
  Machine& m = machine();
  if (m.biosMode == kModeVbe) return m.vbeMemory.data() + m.vbeBank * 65536u;
  return m.vgaMemory.data();
}

void videoBlockCopy(uint16_t offset, const void* source, size_t bytes) {
  Machine& m = machine();
  if (source == nullptr) return;
  size_t room = 65536u - offset;
  std::memcpy(videoSegment() + offset, source, bytes < room ? bytes : room);
  if (m.biosMode == 0x13 && offset == 0 && bytes >= 64000) presentFrame();
}

void videoShowFrame() {
  if (machine().biosMode == 0x13) presentFrame();
}

void* allocRealSegment(size_t bytes) {
  Machine& m = machine();
  m.realSegments.emplace_back(bytes == 0 ? 1 : bytes, 0);
  return m.realSegments.back().data();
}

uint8_t* mapPhysicalMemory(uint32_t physicalAddress, uint32_t bytes) {
  Machine& m = machine();
  if (physicalAddress < kVbeLinearBase) return nullptr;
  uint64_t offset = physicalAddress - kVbeLinearBase;
  if (offset + bytes > m.vbeMemory.size()) return nullptr;
  return m.vbeMemory.data() + offset;
}

void presentFrame() {
  Machine& m = machine();
  ++m.framesShown;
  ++m.framesSinceModeSet;
  traceEvent("show");
  if (m.biosMode == kModeVbe) {
    char line[24];
    std::snprintf(line, sizeof line, "page %u",
                  static_cast<unsigned>(m.displayStart / vbePageBytes(m.vbeLayout)));
    traceEvent(line);
  }
  m.host->framePresented(currentDisplay());
  beginDeliveryPoint();
  if (m.vectors[9] != &biosKeyboardHandler) {
    // The program polls its own key table: a run with no key left to come
    // would go on for ever. Keys held back by an interrupt that was never
    // acknowledged (or is masked) can never come either.
    bool blocked = m.irq1InService || (m.picMask & 0x02) != 0;
    if ((m.keyQueue.empty() || blocked) && !m.host->fetchInput(InputNeed::Frame) &&
        (m.keyQueue.empty() || blocked)) {
      m.host->noMoreInput();
    }
  }
  deliverKeys();
}

}  // namespace pc

// The keyboard path: host key bytes wait in the controller's queue, are
// latched in port 0x60 one at a time and raise IRQ 1 through vector 9; the
// BIOS handler turns them into characters for getch and kbhit.
#include <cstdio>

#include "pc/machine.h"
#include "pc/scan_codes.h"

namespace pc {
namespace {

bool eligible(const Machine& m, const PendingKey& key) {
  if (key.afterPrevious && m.deliveryPoint <= m.lastKeyPoint) return false;
  if (key.frame <= 0) return true;
  return m.graphicsMode && m.framesSinceModeSet >= key.frame - 1;
}

bool bufferEmpty(const Machine& m) { return m.keyHead == m.keyTail; }

void storeKey(Machine& m, uint8_t ascii, uint8_t scan) {
  int next = (m.keyTail + 1) % 16;
  if (next == m.keyHead) return;  // full: the BIOS drops the key (and beeps)
  m.keyBuffer[m.keyTail] = static_cast<uint16_t>((scan << 8) | ascii);
  m.keyTail = next;
}

// Extended keys: 0 then the scan code, with the codes the BIOS gives for
// F11 and F12.
uint8_t extendedScan(uint8_t scan) {
  if (scan == 0x57) return 0x85;
  if (scan == 0x58) return 0x86;
  return scan;
}

// Delivers the first queued byte. False when none may be delivered now.
bool deliverOne(Machine& m) {
  if (m.keyQueue.empty() || m.irq1InService || (m.picMask & 0x02) != 0) return false;
  if (!eligible(m, m.keyQueue.front())) return false;
  uint8_t byte = m.keyQueue.front().byte;
  m.keyQueue.pop_front();
  m.lastKeyPoint = m.deliveryPoint;
  m.port60 = byte;
  char line[16];
  std::snprintf(line, sizeof line, "key 0x%02X", byte);
  traceEvent(line);
  InterruptHandler handler = m.vectors[9];
  if (handler == nullptr) return true;  // no handler: the byte is lost
  m.irq1InService = true;
  handler();
  return true;
}

}  // namespace

void queueKeyByte(uint8_t byte, int frame, bool afterPrevious) {
  Machine& m = machine();
  if (frame < 0) frame = 0;
  // Keep the queue ordered by frame, in arrival order within a frame.
  auto position = m.keyQueue.end();
  while (position != m.keyQueue.begin() && (position - 1)->frame > frame) --position;
  m.keyQueue.insert(position, PendingKey{byte, frame, afterPrevious});
}

void beginDeliveryPoint() { ++machine().deliveryPoint; }

bool keysQueued() { return !machine().keyQueue.empty(); }

int biosKeysWaiting() {
  const Machine& m = machine();
  return (m.keyTail - m.keyHead + 16) % 16;
}

void deliverKeys(bool untilCharacter) {
  Machine& m = machine();
  if (m.delivering) return;  // a handler that polls the console does not nest
  m.delivering = true;
  while (!(untilCharacter && !bufferEmpty(m))) {
    if (!deliverOne(m)) break;
  }
  m.delivering = false;
}

void biosKeyboardHandler() {
  Machine& m = machine();
  uint8_t byte = inp(0x60);
  if (m.pauseBytesToSkip > 0) {
    --m.pauseBytesToSkip;
  } else if (byte == kPausePrefix) {
    m.pauseBytesToSkip = 2;
  } else if (byte == kExtendedPrefix) {
    m.extendedPrefix = true;
  } else {
    bool extended = m.extendedPrefix;
    m.extendedPrefix = false;
    bool isBreak = (byte & kBreakBit) != 0;
    uint8_t scan = byte & 0x7F;
    if (scan == kScanLeftShift || scan == kScanRightShift) {
      // 0xE0 0x2A and its kin are the keyboard's false shifts around grey keys.
      if (!extended) (scan == kScanLeftShift ? m.shiftLeft : m.shiftRight) = !isBreak;
    } else if (scan == kScanCtrl) {
      m.ctrl = !isBreak;
    } else if (scan == kScanAlt) {
      m.alt = !isBreak;
    } else if (scan == kScanCapsLock) {
      if (!isBreak) m.capsLock = !m.capsLock;
    } else if (!isBreak) {
      bool shifted = m.shiftLeft || m.shiftRight;
      char c = scanCodeCharacter(scan, shifted);
      if (extended) {
        if (scan == kScanEnter) {
          storeKey(m, '\r', 0xE0);
        } else if (scan == 0x35) {
          storeKey(m, '/', 0xE0);
        } else {
          storeKey(m, 0, extendedScan(scan));
        }
      } else if (scan == 0x4A || scan == 0x4E) {
        storeKey(m, scan == 0x4A ? '-' : '+', scan);  // keypad minus and plus
      } else if (c == 0 || m.alt) {
        if (scan != 0 && scan != 0x45 && scan != 0x46) storeKey(m, 0, extendedScan(scan));
      } else {
        if (m.capsLock && c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');
        else if (m.capsLock && c >= 'A' && c <= 'Z')
          c = static_cast<char>(c - 'A' + 'a');
        if (m.ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
          c = static_cast<char>((c & 0x1F));
        }
        if (m.shiftLeft || m.shiftRight) {
          if (scan == 0x0F) c = 0;  // Shift+Tab is an extended key
        }
        storeKey(m, static_cast<uint8_t>(c), scan);
      }
    }
  }
  outp(0x20, 0x20);
}

int getch() {
  Machine& m = machine();
  if (m.pendingScan >= 0) {
    int scan = m.pendingScan;
    m.pendingScan = -1;
    return scan;
  }
  if (!m.graphicsMode) m.host->textKeyWait();
  beginDeliveryPoint();
  while (bufferEmpty(m)) {
    deliverKeys(true);
    if (!bufferEmpty(m)) break;
    // Nothing deliverable: only the host can bring more keys. What it brings
    // comes at a later point than what came before, as the BIOS polls the
    // keyboard on: a key released there and held back for a later point
    // (after a Shift tapped alone, say) goes up before the next key.
    if (!m.host->fetchInput(InputNeed::Wait)) m.host->noMoreInput();
    beginDeliveryPoint();
  }
  uint16_t word = m.keyBuffer[m.keyHead];
  m.keyHead = (m.keyHead + 1) % 16;
  uint8_t ascii = word & 0xFF;
  if (ascii == 0) {
    m.pendingScan = word >> 8;
    return 0;
  }
  return ascii;
}

bool kbhit() {
  Machine& m = machine();
  if (m.pendingScan >= 0) return true;
  if (!bufferEmpty(m)) return true;
  beginDeliveryPoint();
  deliverKeys(true);
  if (bufferEmpty(m)) {
    m.host->fetchInput(InputNeed::Poll);
    deliverKeys(true);
  }
  return !bufferEmpty(m);
}

InterruptHandler dosGetVector(uint8_t vector) { return machine().vectors[vector]; }

void dosSetVector(uint8_t vector, InterruptHandler handler) {
  Machine& m = machine();
  m.vectors[vector] = handler;
  if (vector == 9) {
    traceEvent("vector 9 set");
    beginDeliveryPoint();
    deliverKeys();
  }
}

}  // namespace pc

/*
 * Turns key presses and releases into the bytes queued for the emulated PC, with held_ recording
 * which keys are down. press adds a key, and release and releaseAll queue break codes only for
 * keys found there, so a release without its press sends nothing.
 */
#include "host/held_keys.h"

#include <vector>

#include "pc/machine.h"

namespace host {
namespace {

// Looks at the code without the extended flag, so the grey Ctrl and Alt count as well.
bool isModifier(uint8_t code) {
  return code == pc::kScanLeftShift || code == pc::kScanRightShift || code == pc::kScanCtrl ||
         code == pc::kScanAlt;
}

}  // namespace

void HeldKeys::press(uint8_t code, bool extended) {
  held_.insert(idOf(code, extended));
  if (extended) pc::queueKeyByte(pc::kExtendedPrefix);
  pc::queueKeyByte(code);
}

void HeldKeys::queueRelease(uint8_t code, bool extended, bool afterPrevious) {
  // The rest of the release follows its first byte at once, so that an 0xE0
  // prefix is never parted from its code.
  const uint8_t breakCode = static_cast<uint8_t>(code | pc::kBreakBit);
  if (extended) {
    // The grey key with make code 0x48 sends 0xE0 and then 0xC8; only the prefix carries the wait.
    pc::queueKeyByte(pc::kExtendedPrefix, 0, afterPrevious);
    pc::queueKeyByte(breakCode);
  } else {
    pc::queueKeyByte(breakCode, 0, afterPrevious);
  }
}

bool HeldKeys::release(uint8_t code, bool extended) {
  auto held = held_.find(idOf(code, extended));
  if (held == held_.end()) return false;
  held_.erase(held);
  queueRelease(code, extended, true);
  return true;
}

bool HeldKeys::releaseAll(bool modifiersOnly) {
  // Collected first, because erasing from held_ while looping over it would invalidate the
  // iterator.
  std::vector<uint16_t> keys;
  for (uint16_t id : held_) {
    if (!modifiersOnly || isModifier(static_cast<uint8_t>(id & 0xFF))) keys.push_back(id);
  }
  bool first = true;
  for (uint16_t id : keys) {
    held_.erase(id);
    // Only the first release waits for a later point; the others follow it there, so that all
    // arrive together.
    queueRelease(static_cast<uint8_t>(id & 0xFF), (id & 0x100) != 0, first);
    first = false;
  }
  return !keys.empty();
}

bool HeldKeys::isHeld(uint8_t code, bool extended) const {
  return held_.count(idOf(code, extended)) != 0;
}

}  // namespace host

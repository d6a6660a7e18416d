/*
 * Spells a character as key bytes: a shifted one gives Shift down, key down, key up, Shift up, in
 * that order.
 */
#include "host/typing.h"

#include "pc/scan_codes.h"

namespace host {

std::vector<uint8_t> scanCodesForCharacter(char c) {
  uint8_t scan;
  bool shifted;
  if (!pc::scanCodeForCharacter(c, scan, shifted)) return {};
  std::vector<uint8_t> bytes;
  if (shifted) bytes.push_back(pc::kScanLeftShift);
  bytes.push_back(scan);
  bytes.push_back(scan | pc::kBreakBit);
  if (shifted) bytes.push_back(pc::kScanLeftShift | pc::kBreakBit);
  return bytes;
}

}  // namespace host

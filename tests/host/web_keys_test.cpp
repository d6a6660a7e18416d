// The page's keys as the PC keyboard sends them.
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(WebKeys, KeyboardEventCodesBecomeSetOneCodes) {
  struct Case {
    const char* code;
    uint8_t scan;  // 0: not a key of the PC keyboard
    bool grey;
  };
  // Keys that share a scan code are told apart by the grey flag: Numpad8 and ArrowUp are both
  // 0x48, Enter and NumpadEnter both 0x1C. The last rows have no PC key, and "keya" shows that the
  // case of the code matters.
  const Case cases[] = {
      {"Escape", 0x01, false},
      {"Digit1", 0x02, false},
      {"Digit0", 0x0B, false},
      {"KeyQ", 0x10, false},
      {"KeyA", 0x1E, false},
      {"KeyZ", 0x2C, false},
      {"KeyM", 0x32, false},
      {"Tab", 0x0F, false},
      {"Enter", 0x1C, false},
      {"Space", 0x39, false},
      {"ShiftLeft", 0x2A, false},
      {"ShiftRight", 0x36, false},
      {"ControlLeft", 0x1D, false},
      {"AltLeft", 0x38, false},
      {"F1", 0x3B, false},
      {"F10", 0x44, false},
      {"F11", 0x57, false},
      {"Numpad8", 0x48, false},
      {"Numpad2", 0x50, false},
      {"Numpad4", 0x4B, false},
      {"Numpad6", 0x4D, false},
      {"NumpadAdd", 0x4E, false},
      {"NumpadSubtract", 0x4A, false},
      {"ArrowUp", 0x48, true},
      {"ArrowDown", 0x50, true},
      {"ArrowLeft", 0x4B, true},
      {"ArrowRight", 0x4D, true},
      {"ControlRight", 0x1D, true},
      {"AltRight", 0x38, true},
      {"NumpadEnter", 0x1C, true},
      {"Home", 0x47, true},
      {"Delete", 0x53, true},
      {"NumpadDivide", 0x35, true},
      {"NumpadMultiply", 0x37, false},
      {"Backquote", 0x29, false},
      {"Backspace", 0x0E, false},
      {"Equal", 0x0D, false},
      {"Quote", 0x28, false},
      {"NumpadDecimal", 0x53, false},
      {"ContextMenu", 0, false},
      {"MetaLeft", 0, false},
      {"IntlBackslash", 0, false},
      {"", 0, false},
      {"keya", 0, false},
  };
  for (const Case& c : cases) {
    const pc::PcKey* key = host::pcKeyForCode(c.code);
    // A scan of 0 in the table stands for a null result, so this one check covers both directions:
    // a known code must be found and an unknown one must not. Being fatal, it also stops the test
    // before a missing key is dereferenced.
    ASSERT_EQ(key != nullptr, c.scan != 0) << c.code;
    // Reached with null just for the rows that expect it; they have nothing further to compare.
    if (key == nullptr) continue;
    EXPECT_EQ(key->code, c.scan) << c.code;
    EXPECT_EQ(key->extended, c.grey) << c.code;
  }
}

}  // namespace

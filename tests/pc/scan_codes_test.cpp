// The keyboard's one table: every key once, and characters that type back as
// themselves.
#include "pc/scan_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// insert reports false in second when the value is already in the set, which exposes duplicates.
// Codes are paired with the extended flag because a grey key may share its code with a keypad key.
TEST(ScanCodes, EveryNameAndEveryCodeOnce) {
  std::set<std::string> names;
  std::set<std::pair<uint8_t, bool>> codes;
  for (const pc::PcKey& key : pc::kPcKeys) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    EXPECT_TRUE(codes.insert({key.code, key.extended}).second) << key.name;
    // A release is sent as the make code with the break bit added, 0x1E becoming 0x9E, so the code
    // itself must leave that bit free.
    EXPECT_LT(key.code, pc::kBreakBit) << key.name;
    // Compares addresses: the lookup must return the table's own entry, not an equal one.
    EXPECT_EQ(pc::findPcKey(key.name), &key);
  }
  EXPECT_EQ(pc::findPcKey("NoSuchKey"), nullptr);
}

TEST(ScanCodes, PrintableCharactersTypeBackAsThemselves) {
  for (int c = 1; c < 128; ++c) {
    uint8_t scan = 0;
    bool shifted = false;
    // Control characters without a key are skipped here; the second loop makes sure that no
    // printable one is skipped unnoticed.
    if (!pc::scanCodeForCharacter(static_cast<char>(c), scan, shifted)) continue;
    char typed = pc::scanCodeCharacter(scan, shifted);
    // Two characters come back changed: a line feed is typed with Enter, which gives a carriage
    // return, and 127 is typed with Backspace, which gives 8.
    char expected = c == '\n' ? '\r' : c == 127 ? 8 : static_cast<char>(c);
    EXPECT_EQ(typed, expected) << "character " << c;
  }
  // Every printable ASCII character has a key.
  for (int c = ' '; c < 127; ++c) {
    uint8_t scan;
    bool shifted;
    EXPECT_TRUE(pc::scanCodeForCharacter(static_cast<char>(c), scan, shifted)) << char(c);
  }
}

TEST(ScanCodes, TheUsualKeyForCharactersTwoKeysType) {
  struct Case {
    char c;
    uint8_t scan;
    bool shifted;
  };
  // Where the keypad has the character too, the main key is expected: '+' is Shift with 0x0D, not
  // the keypad's 0x4E.
  const Case cases[] = {
      {'*', 0x09, true}, {'/', 0x35, false}, {'\r', 0x1C, false}, {'\t', 0x0F, false},
      {8, 0x0E, false},  {27, 0x01, false},  {'+', 0x0D, true},   {'-', 0x0C, false},
  };
  for (const Case& c : cases) {
    uint8_t scan = 0;
    bool shifted = false;
    ASSERT_TRUE(pc::scanCodeForCharacter(c.c, scan, shifted)) << int(c.c);
    EXPECT_EQ(scan, c.scan) << int(c.c);
    EXPECT_EQ(shifted, c.shifted) << int(c.c);
  }
}

}  // namespace

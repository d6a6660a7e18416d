// The BIOS keyboard: make codes to characters, extended keys, type-ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "support/test_machine.h"

namespace {

struct KeyCase {
  std::vector<uint8_t> bytes;
  std::vector<int> getchResults;  // what successive getch calls return
};

TEST(BiosKeyboard, MakeCodesBecomeCharacters) {
  const KeyCase cases[] = {
      {{0x1E, 0x9E}, {'a'}},
      {{0x2A, 0x1E, 0x9E, 0xAA}, {'A'}},
      {{0x36, 0x02, 0x82, 0xB6}, {'!'}},             // right Shift with 1
      {{0x2A, 0x0D, 0x8D, 0xAA, 0x0D}, {'+', '='}},  // Shift released before the second
      {{0x01}, {27}},
      {{0x1C}, {13}},
      {{0x0F}, {9}},
      {{0x39}, {32}},
      {{0x0B, 0x0A}, {'0', '9'}},
      {{0x4E, 0x4A}, {'+', '-'}},             // keypad plus and minus
      {{0x48}, {0, 0x48}},                    // keypad Up: extended
      {{0xE0, 0x48, 0xE0, 0xC8}, {0, 0x48}},  // grey Up: extended
      {{0xE0, 0x2A, 0xE0, 0x4B, 0xE0, 0xCB, 0xE0, 0xAA, 0x1E}, {0, 0x4B, 'a'}},  // false shift
      {{0x3B}, {0, 0x3B}},                                                       // F1
      {{0x58}, {0, 0x86}},                                                       // F12
      {{0x1D, 0x2E, 0xAE, 0x9D}, {3}},                                           // Ctrl+C
      {{0x38, 0x1F, 0x9F, 0xB8}, {0, 0x1F}},                                     // Alt+S
      {{0xE0, 0x1D, 0x2E, 0xE0, 0x9D, 0x2E}, {3, 'c'}},                          // right Ctrl
  };
  for (const KeyCase& c : cases) {
    pc::TestMachine machine;
    machine.queueScanCodes(c.bytes);
    for (size_t i = 0; i < c.getchResults.size(); ++i) {
      EXPECT_EQ(pc::getch(), c.getchResults[i])
          << "case starting 0x" << std::hex << int(c.bytes[0]) << ", read " << i;
    }
    EXPECT_FALSE(pc::kbhit());
  }
}

TEST(BiosKeyboard, TypeKeysTypesEveryPrintableCharacter) {
  pc::TestMachine machine;
  const std::string text = "Hello, World! ~`{}|:\"<>?_+1234567890-=[]\\;',./\x1b\t\r";
  machine.typeKeys(text);
  for (char c : text) EXPECT_EQ(pc::getch(), static_cast<unsigned char>(c));
}

TEST(BiosKeyboard, TypeAheadBufferHoldsFifteenKeys) {
  pc::TestMachine machine;
  machine.typeKeys("abcdefghijklmnopq");     // 17 keys
  pc::dosSetVector(9, pc::dosGetVector(9));  // a delivery point that delivers everything
  std::string read;
  while (pc::kbhit()) read += static_cast<char>(pc::getch());
  EXPECT_EQ(read, "abcdefghijklmno");  // the 16th and 17th were dropped by the full buffer
}

TEST(BiosKeyboard, GetchTakesKeysOneAtATimeLeavingTheRestQueued) {
  pc::TestMachine machine;
  machine.typeKeys("abcdefghijklmnopqrst");  // 20 keys: more than the buffer holds
  std::string read;
  for (int i = 0; i < 20; ++i) read += static_cast<char>(pc::getch());
  EXPECT_EQ(read, "abcdefghijklmnopqrst");
}

TEST(BiosKeyboard, GetchWithNoKeyLeftEndsTheRunWithStatusTwo) {
  pc::TestMachine machine;
  machine.typeKeys("x");
  EXPECT_EQ(pc::getch(), 'x');
  try {
    pc::getch();
    FAIL() << "getch returned without a key";
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 2);
  }
  EXPECT_NE(machine.errors().find("no more keys"), std::string::npos);
}

TEST(BiosKeyboard, KbhitAloneNeverEndsTheRun) {
  pc::TestMachine machine;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(pc::kbhit());
}

TEST(BiosKeyboard, DeliveredBytesAreTraced) {
  pc::TestMachine machine;
  machine.queueScanCodes({0xE0, 0x48});
  machine.deliverKeys();
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"key 0xE0", "key 0x48"}));
}

}  // namespace

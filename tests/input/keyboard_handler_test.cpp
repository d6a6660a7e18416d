// The keyboard interrupt handler on the emulated PC: bytes from the keyboard
// controller and the entries of the table of held keys they leave.
#include "input/keyboard_handler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "support/test_machine.h"

namespace {

struct HandlerCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::set<int> held;  // every other entry must read 0
};
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

const HandlerCase kHandlerCases[] = {
    {"MakeCode", {0x1E}, {0x1E}},
    {"MakeThenBreak", {0x1E, 0x9E}, {}},
    {"TypematicRepeatStaysHeld", {0x1E, 0x1E, 0x1E}, {0x1E}},
    // The next byte arrives only after the end of interrupt, so two keys
    // both held shows that it was written each time.
    {"TwoKeysEachAcknowledged", {0x1D, 0x48, 0x4B}, {0x1D, 0x48, 0x4B}},
    {"BreakOfOneKeyLeavesOther", {0x38, 0x4D, 0xB8}, {0x4D}},
    {"PrefixE0ClearsEntry60", {0x60, 0xE0}, {}},
    {"PrefixE1ClearsEntry61", {0x61, 0xE1}, {}},
    {"GreyUpSetsKeypadUpEntry", {0xE0, 0x48}, {0x48}},
    {"GreyUpReleased", {0xE0, 0x48, 0xE0, 0xC8}, {}},
    {"GreyUpReleasesKeypadUp", {0x48, 0xE0, 0xC8}, {}},
    {"RightCtrlActsAsLeft", {0xE0, 0x1D}, {0x1D}},
    {"RightAltActsAsLeft", {0xE0, 0x38}, {0x38}},
    {"FalseShiftHeldAroundGreyKey", {0xE0, 0x2A, 0xE0, 0x4B}, {0x2A, 0x4B}},
    {"FalseShiftReleasedAfterGreyKey", {0xE0, 0x2A, 0xE0, 0x4B, 0xE0, 0xCB, 0xE0, 0xAA}, {}},
};

class HandlerBytes : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(HandlerBytes, LeaveExactlyTheseEntriesHeld) {
  pc::TestMachine machine;
  resetKeyboardState();
  installKeyboardHandler();
  machine.queueScanCodes(GetParam().bytes);
  machine.deliverKeys();
  for (int code = 0; code < 128; ++code) {
    EXPECT_EQ(KeyStateTable[code], GetParam().held.count(code) ? 1 : 0) << "entry " << code;
  }
  removeKeyboardHandler();
}

INSTANTIATE_TEST_SUITE_P(Keyboard, HandlerBytes, ::testing::ValuesIn(kHandlerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardHandler, InstallAndRemoveReportAndRestoreTheVector) {
  pc::TestMachine machine;
  resetKeyboardState();
  const pc::InterruptHandler before = pc::dosGetVector(9);
  installKeyboardHandler();
  EXPECT_EQ(pc::dosGetVector(9), &keyboardInterruptHandler);
  removeKeyboardHandler();
  EXPECT_EQ(pc::dosGetVector(9), before);
  EXPECT_EQ(machine.output(),
            "Installing alternative keyboard handler\nRe-installed old keyboard handler\n");
}

TEST(KeyboardHandler, KeyHeldBeforeInstallReadsNotHeld) {
  pc::TestMachine machine;
  resetKeyboardState();
  machine.queueScanCodes({0x48});
  machine.deliverKeys();  // taken by the BIOS handler
  installKeyboardHandler();
  machine.deliverKeys();
  EXPECT_EQ(KeyStateTable[0x48], 0);
  removeKeyboardHandler();
}

TEST(KeyboardHandler, KeysWhileInstalledNeverReachTheBiosAndTheTableOutlivesRemoval) {
  pc::TestMachine machine;
  resetKeyboardState();
  installKeyboardHandler();
  machine.queueScanCodes({0x1E, 0x9E, 0x30});  // "a" pressed and released, "b" pressed
  machine.deliverKeys();
  removeKeyboardHandler();
  EXPECT_FALSE(pc::kbhit());
  EXPECT_EQ(KeyStateTable[0x30], 1);
}

}  // namespace

// Decoding the table of held keys into the frame's commands, frame by frame.
#include "input/commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "input/keyboard_handler.h"

namespace {

// Set one make codes, used directly as indexes into KeyStateTable. The enum is unscoped so that
// its names can stand in the uint8_t lists of held keys in the cases below.
enum Key : uint8_t {
  Esc = 0x01,
  D1 = 0x02,
  D5 = 0x06,
  D8 = 0x09,
  D9 = 0x0A,
  D0 = 0x0B,
  Tab = 0x0F,
  O = 0x18,
  Ctrl = 0x1D,
  S = 0x1F,
  L = 0x26,
  LShift = 0x2A,
  C = 0x2E,
  RShift = 0x36,
  Alt = 0x38,
  Space = 0x39,
  Up = 0x48,
  KpMinus = 0x4A,
  Left = 0x4B,
  Right = 0x4D,
  KpPlus = 0x4E,
  Down = 0x50,
};

// The fields that are not 0, in record order, as "name=value" words.
std::string describe(const CommandState& s) {
  const std::pair<const char*, int16_t> fields[] = {
      {"moveForward", s.moveForward},
      {"moveBackward", s.moveBackward},
      {"moveLeft", s.moveLeft},
      {"moveRight", s.moveRight},
      {"moveUp", s.moveUp},
      {"moveDown", s.moveDown},
      {"turnUp", s.turnUp},
      {"turnDown", s.turnDown},
      {"turnLeft", s.turnLeft},
      {"turnRight", s.turnRight},
      {"rollClockwise", s.rollClockwise},
      {"rollAnticlockwise", s.rollAnticlockwise},
      {"select", s.selectRequest},
      {"shading", s.shadingRequest},
      {"step", s.stepChange},
      {"continuous", s.continuousMotion},
      {"midpoint", s.midpointRequest},
      {"quit", s.quitRequest},
  };
  // Fields at 0 are skipped, so an expected text also states that every field it leaves out of
  // this list is 0. A command field missing from the list would go unchecked. Negative values keep
  // their sign, as in "step=-1".
  std::string text;
  for (const auto& [name, value] : fields) {
    if (value == 0) continue;
    if (!text.empty()) text += ' ';
    text += name;
    text += '=';
    text += std::to_string(value);
  }
  return text;
}

// One call of decodeCommands: the complete set of keys down during that frame, not the changes
// since the frame before, and the text describe must give afterwards.
struct Frame {
  std::vector<uint8_t> held;
  // The words follow the order of the list in describe, not the order of the held keys: Alt with
  // Up, Down, Left and Right is written with moveLeft and moveRight first.
  const char* expected;
};

struct DecodeCase {
  const char* name;
  std::vector<Frame> frames;
};
// GoogleTest finds this by its name and signature and prints the case's name in messages instead
// of the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Every precedence case is one frame from a reset record; the later cases
// follow the record over several frames.
const DecodeCase kDecodeCases[] = {
    {"NothingHeld", {{{}, ""}}},
    {"PlainArrows",
     {{{Up, Down, Left, Right}, "moveForward=1 moveBackward=1 turnLeft=1 turnRight=1"}}},
    {"UpAndDownBothSet", {{{Up, Down}, "moveForward=1 moveBackward=1"}}},
    {"AltArrowsMove",
     {{{Alt, Up, Down, Left, Right}, "moveLeft=1 moveRight=1 moveUp=1 moveDown=1"}}},
    {"CtrlArrowsTurnAndRoll",
     {{{Ctrl, Up, Down, Left, Right}, "turnUp=1 turnDown=1 rollClockwise=1 rollAnticlockwise=1"}}},
    {"AltBeatsCtrl", {{{Alt, Ctrl, Up}, "moveUp=1"}}},
    {"AltIgnoresEveryOtherKey",
     {{{Alt, Esc, Space, D1, D0, C, O, L, S, Tab, KpPlus, KpMinus, LShift}, ""}}},
    {"CtrlIgnoresEveryOtherKey",
     {{{Ctrl, Esc, Space, D1, D0, C, O, L, S, Tab, KpPlus, KpMinus, LShift}, ""}}},
    {"ShiftCSelectsCameraTarget", {{{LShift, C}, "select=2"}}},
    {"RightShiftCSelectsCameraTarget", {{{RShift, C}, "select=2"}}},
    {"ShiftOSelectsObjectOrigin", {{{LShift, O}, "select=6"}}},
    {"ShiftOBeatsShiftC", {{{LShift, C, O}, "select=6"}}},
    {"ShiftKeepsArrows", {{{RShift, Up, Left}, "moveForward=1 turnLeft=1"}}},
    {"ShiftIgnoresEscAndTheRest", {{{LShift, Esc, Space, D5, L, S, Tab, KpPlus}, ""}}},
    {"EscQuits", {{{Esc}, "quit=1"}}},
    {"EscKeepsArrowsOnly",
     {{{Esc, Up, Right, Space, D5, C, Tab, KpMinus}, "moveForward=1 turnRight=1 quit=1"}}},
    {"DigitOne", {{{D1}, "shading=1"}}},
    {"DigitNine", {{{D9}, "shading=9"}}},
    {"DigitZeroIsTen", {{{D0}, "shading=10"}}},
    {"OneAndZeroGiveTen", {{{D1, D0}, "shading=10"}}},
    {"NineBeatsEight", {{{D8, D9}, "shading=9"}}},
    {"C", {{{C}, "select=1"}}},
    {"OBeatsC", {{{C, O}, "select=3"}}},
    {"LBeatsO", {{{O, L}, "select=4"}}},
    {"SBeatsL", {{{C, O, L, S}, "select=5"}}},
    {"Tab", {{{Tab}, "midpoint=1"}}},
    {"KeypadPlus", {{{KpPlus}, "step=1"}}},
    {"KeypadMinus", {{{KpMinus}, "step=-1"}}},
    {"MinusBeatsPlus", {{{KpPlus, KpMinus}, "step=-1"}}},
    {"SpaceFlipsContinuous", {{{Space}, "continuous=1"}}},
    {"SpaceHeldEvenFramesUnchanged",
     {{{Space}, "continuous=1"}, {{Space}, ""}, {{Space}, "continuous=1"}, {{Space}, ""}}},
    {"CHeldAsksEveryFrame", {{{C}, "select=1"}, {{C}, "select=1"}, {{C}, "select=1"}}},
    {"ContinuousMotionLatchesAndClears",
     {{{Space, Up, C}, "moveForward=1 select=1 continuous=1"},
      {{}, "moveForward=1 continuous=1"},  // requests are cleared, motion stays
      {{Alt, Left}, "moveForward=1 moveLeft=1 continuous=1"},
      {{}, "moveForward=1 moveLeft=1 continuous=1"},
      {{Space}, "moveForward=1 moveLeft=1"},  // flipped off after the clearing step
      {{}, ""}}},
    {"WithoutContinuousMotionReleasedArrowsClear", {{{Up}, "moveForward=1"}, {{}, ""}}},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

// The CommandState lives through all the frames of a case while the key table is rebuilt for each
// one. That is what lets a case show what is carried over: with Space held for four frames,
// continuousMotion reads 1, 0, 1, 0, because each decoded frame flips the value the last one left.
TEST_P(Decode, FrameByFrame) {
  resetKeyboardState();
  CommandState state;
  resetCommands(state);
  int frame = 0;
  for (const Frame& f : GetParam().frames) {
    ++frame;
    // Clears the keys of the previous frame; without this they would stay held and a case could
    // not express a release. CommandState is deliberately not reset here.
    resetKeyboardState();
    // Writes the table directly, so these cases depend on the decoder alone and not on the
    // interrupt handler that fills the table from scan codes.
    for (uint8_t code : f.held) KeyStateTable[code] = 1;
    decodeCommands(state);
    // The frame number, counted from 1, tells which step of a longer case failed. The check does
    // not stop the loop, so the later frames are still decoded and compared.
    EXPECT_EQ(describe(state), f.expected) << "frame " << frame;
  }
  // The table is shared by the whole test program, so the keys of the last frame must not stay
  // held for the next test.
  resetKeyboardState();
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Keyboard, Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResetCommands, ClearsEveryField) {
  CommandState state;
  // Fills the record with nonzero bytes, so that a listed field which resetCommands fails to clear
  // shows up in the text; an int16_t left alone would read 0x5A5A, which is 23130. Filling it this
  // way needs CommandState to stay a plain, trivially copyable struct.
  std::memset(&state, 0x5A, sizeof state);
  resetCommands(state);
  EXPECT_EQ(describe(state), "");
}

}  // namespace

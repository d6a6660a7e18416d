// Key scripts: every key name, typing with escapes, frames, taps and errors.
#include "host/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A failed parse is reported with the parser's message but does not stop the test: EXPECT_TRUE is
// non-fatal, so the events gathered so far are returned and the caller's comparison runs as well.
std::vector<host::KeyEvent> parse(const std::string& text) {
  std::vector<host::KeyEvent> events;
  std::string error;
  EXPECT_TRUE(host::parseKeyScript(text, events, error)) << error;
  return events;
}

// Drops the frame and does not tell a wait from a key byte, so it suits scripts without waits;
// tests about frames or waits read the events directly.
Bytes bytesOf(const std::vector<host::KeyEvent>& events) {
  Bytes bytes;
  for (const host::KeyEvent& event : events) bytes.push_back(event.byte);
  return bytes;
}

TEST(KeyScript, EveryKeyName) {
  struct Case {
    const char* name;
    Bytes make;
  };
  // Make codes as the keyboard sends them: one byte for a plain key, an 0xE0 prefix and then the
  // code for a grey one. Up and GreyUp share 0x48 and differ by the prefix alone.
  const Case cases[] = {
      {"Esc", {0x01}},
      {"1", {0x02}},
      {"2", {0x03}},
      {"3", {0x04}},
      {"4", {0x05}},
      {"5", {0x06}},
      {"6", {0x07}},
      {"7", {0x08}},
      {"8", {0x09}},
      {"9", {0x0A}},
      {"0", {0x0B}},
      {"Tab", {0x0F}},
      {"Enter", {0x1C}},
      {"Space", {0x39}},
      {"A", {0x1E}},
      {"B", {0x30}},
      {"C", {0x2E}},
      {"D", {0x20}},
      {"E", {0x12}},
      {"F", {0x21}},
      {"G", {0x22}},
      {"H", {0x23}},
      {"I", {0x17}},
      {"J", {0x24}},
      {"K", {0x25}},
      {"L", {0x26}},
      {"M", {0x32}},
      {"N", {0x31}},
      {"O", {0x18}},
      {"P", {0x19}},
      {"Q", {0x10}},
      {"R", {0x13}},
      {"S", {0x1F}},
      {"T", {0x14}},
      {"U", {0x16}},
      {"V", {0x2F}},
      {"W", {0x11}},
      {"X", {0x2D}},
      {"Y", {0x15}},
      {"Z", {0x2C}},
      {"LShift", {0x2A}},
      {"RShift", {0x36}},
      {"Ctrl", {0x1D}},
      {"Alt", {0x38}},
      {"Up", {0x48}},
      {"Down", {0x50}},
      {"Left", {0x4B}},
      {"Right", {0x4D}},
      {"KpPlus", {0x4E}},
      {"KpMinus", {0x4A}},
      {"F1", {0x3B}},
      {"F2", {0x3C}},
      {"F3", {0x3D}},
      {"F4", {0x3E}},
      {"F5", {0x3F}},
      {"F6", {0x40}},
      {"F7", {0x41}},
      {"F8", {0x42}},
      {"F9", {0x43}},
      {"F10", {0x44}},
      {"F11", {0x57}},
      {"F12", {0x58}},
      {"GreyUp", {0xE0, 0x48}},
      {"GreyDown", {0xE0, 0x50}},
      {"GreyLeft", {0xE0, 0x4B}},
      {"GreyRight", {0xE0, 0x4D}},
      {"RCtrl", {0xE0, 0x1D}},
      {"RAlt", {0xE0, 0x38}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytesOf(parse(std::string("press ") + c.name)), c.make) << c.name;
    // A break code is the make code with bit 7 set in its last byte; the 0xE0 prefix stays as it
    // is. GreyUp turns from E0 48 into E0 C8. Taking back() relies on each row of the table having
    // at least one byte.
    Bytes breaks = c.make;
    breaks.back() |= 0x80;
    EXPECT_EQ(bytesOf(parse(std::string("release ") + c.name)), breaks) << c.name;
  }
}

TEST(KeyScript, TypeWithShiftAndEscapes) {
  struct Case {
    const char* line;
    Bytes bytes;
  };
  // Each character gives its make and break, and a shifted one is wrapped in its own LShift press
  // and release: "A" is 2A, 1E 9E, AA. Raw string literals leave the backslashes in place, so the
  // escapes are resolved by the script parser and not by the compiler. Inside quotes a # is typed
  // as Shift+3 (2A 04 84 AA) instead of starting a comment, and an empty string is valid and
  // yields no events.
  const Case cases[] = {
      {R"(type "a")", {0x1E, 0x9E}},
      {R"(type "A")", {0x2A, 0x1E, 0x9E, 0xAA}},
      {R"(type "!")", {0x2A, 0x02, 0x82, 0xAA}},
      {R"(type "\e\t\r")", {0x01, 0x81, 0x0F, 0x8F, 0x1C, 0x9C}},
      {R"(type "\\")", {0x2B, 0xAB}},
      {R"(type "\"")", {0x2A, 0x28, 0xA8, 0xAA}},
      {R"(type "1 # not a comment")",
       {0x02, 0x82, 0x39, 0xB9, 0x2A, 0x04, 0x84, 0xAA, 0x39, 0xB9, 0x31, 0xB1,
        0x18, 0x98, 0x14, 0x94, 0x39, 0xB9, 0x1E, 0x9E, 0x39, 0xB9, 0x2E, 0xAE,
        0x18, 0x98, 0x32, 0xB2, 0x32, 0xB2, 0x12, 0x92, 0x31, 0xB1, 0x14, 0x94}},
      {"type \"\"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(bytesOf(parse(c.line)), c.bytes) << c.line;
}

TEST(KeyScript, FramesRawAndComments) {
  std::vector<host::KeyEvent> events = parse(
      "# the text screens\n"
      "type \"\\r\"   # Enter\n"
      "\n"
      "frame 3\n"
      "raw 0xE0 72 0xc8\n"
      "press Up Down\n");
  // raw takes hexadecimal in either case as well as decimal, so 72 becomes 0x48, and its bytes
  // pass through unchanged. press adds make codes alone, which is why no breaks follow 0x48 and
  // 0x50.
  Bytes expected = {0x1C, 0x9C, 0xE0, 0x48, 0xC8, 0x48, 0x50};
  EXPECT_EQ(bytesOf(events), expected);
  std::vector<int> frames;
  for (const host::KeyEvent& event : events) frames.push_back(event.frame);
  // Events ahead of the first frame line belong to frame 0, here the two bytes of the typed Enter.
  // A frame line then holds for all commands after it: three raw bytes and two presses in frame 3.
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 3, 3, 3, 3, 3}));
}

TEST(KeyScript, TapReleasesFirstAmongTheNextFramesEvents) {
  std::vector<host::KeyEvent> events = parse(
      "frame 2\n"
      "tap Up GreyLeft\n"
      "frame 3\n"
      "press A\n");
  std::vector<std::pair<int, int>> got;
  for (const host::KeyEvent& event : events) got.emplace_back(event.frame, event.byte);
  // A tap in frame 2 puts its releases in frame 3, in the order the keys were tapped, and ahead of
  // the A press that the script itself places there. Were they appended after it, A would go down
  // while Up and GreyLeft were still held.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                     {2, 0x48}, {2, 0xE0}, {2, 0x4B}, {3, 0xC8}, {3, 0xE0}, {3, 0xCB}, {3, 0x1E}}));
}

TEST(KeyScript, WaitsKeepTheirPlaceAmongTheEvents) {
  std::vector<host::KeyEvent> events = parse(
      "wait 1500\n"
      "type \" \"\n"
      "wait 0\n"
      "frame 4\n"
      "tap A\n"
      "wait 250\n"
      "press B\n");
  // (frame, byte or -1 for a wait, milliseconds)
  std::vector<std::tuple<int, int, int>> got;
  for (const host::KeyEvent& event : events) {
    // A key event carries -1 in waitMillis, so that "wait 0" remains a wait of its own, with 0
    // milliseconds, and is not mistaken for a key.
    got.emplace_back(event.frame, event.isWait() ? -1 : event.byte, event.waitMillis);
  }
  // The release of the tapped A belongs to frame 5, so it moves behind the wait and the B press,
  // which are still in frame 4. It is emitted although the script has no frame 5 line: pending
  // releases must not be lost at the end of the text.
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, int>>{{0, -1, 1500},
                                                         {0, 0x39, -1},
                                                         {0, 0xB9, -1},
                                                         {0, -1, 0},
                                                         {4, 0x1E, -1},
                                                         {4, -1, 250},
                                                         {4, 0x30, -1},
                                                         {5, 0x9E, -1}}));
}

TEST(KeyScript, ErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"press Up\npress Upp\n", "line 2: unknown key name 'Upp'"},
      {"press esc", "line 1: unknown key name 'esc'"},
      {"press", "line 1: press needs at least one key name"},
      {"\n\nhold A", "line 3: unknown command 'hold'"},
      {"type \"abc", "line 1: unterminated string"},
      {"type abc", "line 1: type needs a quoted string"},
      {"type \"\\q\"", "line 1: unknown escape \\q"},
      {"type \"\x01\"", "line 1: no key types the character '\x01'"},
      {"frame 0", "line 1: frame needs one frame number from 1 on"},
      {"frame x", "line 1: frame needs one frame number from 1 on"},
      {"frame 5\nframe 4", "line 2: frame numbers must not go down"},
      {"raw 0x100", "line 1: '0x100' is not a byte"},
      {"raw", "line 1: raw needs at least one byte"},
      {"wait", "line 1: wait needs one number of milliseconds from 0 to 3600000"},
      {"wait -5", "line 1: wait needs one number of milliseconds from 0 to 3600000"},
      {"wait 2s", "line 1: wait needs one number of milliseconds from 0 to 3600000"},
      {"wait 3600001", "line 1: wait needs one number of milliseconds from 0 to 3600000"},
      {"wait 1 2", "line 1: wait needs one number of milliseconds from 0 to 3600000"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so that a message left by an earlier script cannot satisfy the
    // comparison for a later one.
    std::vector<host::KeyEvent> events;
    std::string error;
    EXPECT_FALSE(host::parseKeyScript(c.script, events, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

TEST(KeyScript, CrLfScriptsRead) {
  // The carriage return has to go with the line end; if it stayed, the key name would be "A\r" and
  // be refused as unknown.
  EXPECT_EQ(bytesOf(parse("press A\r\nrelease A\r\n")), (Bytes{0x1E, 0x9E}));
}

}  // namespace

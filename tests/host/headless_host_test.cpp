// The headless host: a run that waits for a key that cannot come ends with
// status 2; captures and the trace are written as the frames are shown; a
// signal ends the run through the host's ending at its next safe point.
#include "host/console_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/png_file.h"
#include "host/signals.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "support/scratch_folder.h"

namespace {

// At file level because the static start() needs it and cannot reach fixture members.
std::string Folder;

// Does what a PC keyboard handler must: takes the scan code from port 0x60, then sends
// end-of-interrupt to the interrupt controller, which otherwise holds back further keyboard
// interrupts.
void programHandler() {
  pc::inp(0x60);
  pc::outp(0x20, 0x20);
}

class HeadlessHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<support::ScratchFolder>("trovak-headless");
    Folder = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }
  // Starts a headless machine with the key script text (when not empty).
  static host::HeadlessHost* start(const std::string& script, host::HostOptions options = {}) {
    if (!script.empty()) {
      options.keysFile = Folder + "/keys.txt";
      std::ofstream(options.keysFile) << script;
    }
    auto* headless = new host::HeadlessHost(options);
    std::string error;
    if (!headless->open(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(99);
    }
    pc::installHost(headless, options.vbe);
    headless->start();
    return headless;
  }
  static void showFrame() {
    static uint8_t picture[64000];
    pc::videoBlockCopy(0, picture, sizeof picture);
  }

  // A member, not a global: a run ended in a child of EXPECT_EXIT must not
  // remove the folder as the child's globals go.
  std::unique_ptr<support::ScratchFolder> scratch_;
};

TEST_F(HeadlessHostTest, GetchAfterTheScriptEndsExitsWithStatusTwo) {
  // The first getch takes the only key and the second has none to wait for. The exit with 0 is
  // reached only if that wait returns, which fails the test. The pattern is anchored at both ends,
  // so the message must be all that goes to stderr.
  EXPECT_EXIT(
      {
        start("type \"a\"\n");
        if (pc::getch() != 'a') std::exit(98);
        pc::getch();
        std::exit(0);
      },
      ::testing::ExitedWithCode(2),
      "^trovak: no more keys \\(key script ended\\) while waiting for a key\n$");
}

TEST_F(HeadlessHostTest, GetchBeforeTheGraphicsModeCannotReachFrameKeys) {
  // Esc is due only after a frame has been shown, and none can be shown while getch waits, so the
  // run ends although the script still holds a key.
  EXPECT_EXIT(
      {
        start("frame 1\npress Esc\n");
        pc::getch();
        std::exit(0);
      },
      ::testing::ExitedWithCode(2), "no more keys");
}

TEST_F(HeadlessHostTest, FramesPolledByTheProgramsHandlerEndWhenTheKeysRunOut) {
  // With its own handler on vector 9 the program never calls getch, so the host has to notice by
  // itself that the keys have run out. The first three frames deliver both halves of the tap; one
  // of the next hundred must end the run before the exit with 0.
  EXPECT_EXIT(
      {
        start("frame 2\ntap Up\n");
        pc::biosSetVideoMode(0x13);
        pc::dosSetVector(9, programHandler);
        for (int i = 0; i < 3; ++i) showFrame();  // make at frame 1, break at frame 2
        pc::print("still running\n");
        for (int i = 0; i < 100; ++i) showFrame();
        std::exit(0);
      },
      ::testing::ExitedWithCode(2), "no more keys");
}

TEST_F(HeadlessHostTest, TheAutomaticRunPollsWithoutEnding) {
  // The counterpart to the test above: no handler is installed and kbhit only polls. 500 frames
  // without a key must pass, and the program ends itself with 0.
  EXPECT_EXIT(
      {
        start("type \"1\"\n");
        pc::getch();
        pc::biosSetVideoMode(0x13);
        for (int i = 0; i < 500 && !pc::kbhit(); ++i) showFrame();
        pc::terminate(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessHostTest, CapturesAndTraceAreWritten) {
  host::HostOptions options;
  options.captureDir = Folder + "/frames";
  options.traceFile = Folder + "/trace.txt";
  // The 768 palette writes are 256 entries of three levels and are traced as one "dac 256" line.
  // In mode number 0x410F, bit 14 asks for the linear frame buffer; the trace shows the mode
  // without it.
  EXPECT_EXIT(
      {
        start("", options);
        pc::biosSetVideoMode(0x13);
        pc::outp(0x3C8, 0);
        for (int i = 0; i < 768; ++i) pc::outp(0x3C9, static_cast<uint8_t>(i % 64));
        uint8_t picture[64000] = {};
        picture[321] = 5;
        pc::videoBlockCopy(0, picture, sizeof picture);
        pc::vbeSetMode(0x410F);
        uint32_t pixel = 0x00A0B0C0;
        std::memcpy(pc::mapPhysicalMemory(0xE0000000u, 4), &pixel, 4);
        pc::vbeSetDisplayStart(0, 0, false);
        pc::sound(440);
        pc::nosound();
        pc::terminate(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream traceFile(options.traceFile);
  std::stringstream trace;
  trace << traceFile.rdbuf();
  EXPECT_EQ(trace.str(),
            "mode 0x13\ndac 256\nshow\nvbe-mode 0x10F\nshow\npage 0\nsound 440\nnosound\n");
  host::PngImage first, second;
  ASSERT_TRUE(host::readPng(options.captureDir + "/frame-00001.png", first));
  ASSERT_TRUE(host::readPng(options.captureDir + "/frame-00002.png", second));
  EXPECT_TRUE(first.paletted);
  EXPECT_EQ(first.width, 320);
  // Offset 321 is the second pixel of the second row, so a wrong row length would move it.
  EXPECT_EQ(first.indices[321], 5);
  // Six-bit levels widen to eight by repeating their top bits: 16 becomes 64 + 1 = 0x41, and 63
  // would reach a full 255.
  EXPECT_EQ(first.pixels[321], 0x3C4145u);  // DAC entry 5: levels 15, 16, 17
  EXPECT_FALSE(second.paletted);
  EXPECT_EQ(second.pixels[0], 0xA0B0C0u);
}

// The text screen is captured at each key asked for in text mode and at the
// end, as text-NNNNN.png, counted apart from the frames.
TEST_F(HeadlessHostTest, TextScreensAreCapturedAtKeysAndAtTheEnd) {
  host::HostOptions options;
  options.captureDir = Folder + "/frames";
  // Three getch calls, but the middle one happens in mode 0x13, so the text captures are two at
  // keys and one at the end.
  EXPECT_EXIT(
      {
        start("type \"abc\"\n", options);
        pc::print("first");
        pc::getch();
        pc::biosSetVideoMode(0x13);
        showFrame();
        pc::getch();  // in a graphics mode: no text capture
        pc::biosSetVideoMode(3);
        pc::print("\xDB");
        pc::getch();
        pc::terminate(0);
      },
      ::testing::ExitedWithCode(0), "");
  host::PngImage first, second, end, frame;
  ASSERT_TRUE(host::readPng(options.captureDir + "/text-00001.png", first));
  ASSERT_TRUE(host::readPng(options.captureDir + "/text-00002.png", second));
  ASSERT_TRUE(host::readPng(options.captureDir + "/text-00003.png", end));
  ASSERT_TRUE(host::readPng(options.captureDir + "/frame-00001.png", frame));
  // A fourth file would mean that the key asked for in graphics mode was captured too.
  EXPECT_FALSE(std::ifstream(options.captureDir + "/text-00004.png").good());
  EXPECT_FALSE(first.paletted);
  // 80 columns of 9 pixels by 25 rows of 16.
  EXPECT_EQ(first.width, 720);
  EXPECT_EQ(first.height, 400);
  // Character 0xDB fills its whole cell, so the very first pixel shows the text colour. It stands
  // at the top left because setting mode 3 cleared "first" and homed the cursor.
  EXPECT_EQ(second.pixels[0], 0xAAAAAAu);  // the block in light grey
  // Nothing is printed between the last key and the end, so both captures show the same screen.
  EXPECT_EQ(second.pixels, end.pixels);
  EXPECT_NE(first.pixels, second.pixels);
  EXPECT_EQ(frame.width, 320);
}

TEST_F(HeadlessHostTest, ABadKeyScriptIsRefusedWithItsLine) {
  host::HostOptions options;
  options.keysFile = Folder + "/bad.txt";
  std::ofstream(options.keysFile) << "press A\nfly away\n";
  host::HeadlessHost headless(options);
  std::string error;
  // Runs in the test process itself: open() reports a bad script by returning false and does not
  // exit, and this host is never installed.
  EXPECT_FALSE(headless.open(error));
  EXPECT_EQ(error, "key script " + options.keysFile + " line 2: unknown command 'fly'");
}

// Gives an empty string when the file cannot be opened, so a missing trace fails the comparison.
std::string fileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(HeadlessHostTest, ASignalEndsTheRunAtTheNextFrameWithTraceAndStatistics) {
  host::HostOptions options;
  options.traceFile = Folder + "/trace.txt";
  options.stats = true;
  // The signal arrives after two frames, yet three are counted and traced: the third is shown in
  // full before the run ends there. The host writes its statistics and trace first, and the
  // process then still dies of SIGTERM, so its parent sees the true cause.
  EXPECT_EXIT(
      {
        host::installSignalHandlers();
        start("", options);
        pc::biosSetVideoMode(0x13);
        showFrame();
        showFrame();
        std::raise(SIGTERM);  // the handler only notes it
        showFrame();          // the next safe point ends the run
        pc::printError("never printed\n");
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "^trovak: frames 3, ms per frame");
  EXPECT_EQ(fileText(options.traceFile), "mode 0x13\nshow\nshow\nshow\n");
}

TEST_F(HeadlessHostTest, AFailedWriteEndsARunOfStatusZeroWithThree) {
  host::HostOptions options;
  // On Linux this device opens normally and fails each write with "No space left on device", so
  // the error appears only when the trace is written.
  options.traceFile = "/dev/full";
  // Only a status of 0 is replaced, so a lost trace cannot pass for success.
  EXPECT_EXIT(
      {
        start("", options);
        pc::biosSetVideoMode(0x13);
        showFrame();
        pc::terminate(0);
      },
      ::testing::ExitedWithCode(host::kWriteFailedStatus),
      "^trovak: cannot write the trace file /dev/full: No space left on device\n$");
  // A run that fails for itself keeps its own status.
  EXPECT_EXIT(
      {
        start("", options);
        pc::biosSetVideoMode(3);
        pc::terminate(1);
      },
      ::testing::ExitedWithCode(1), "No space left on device");
}

}  // namespace

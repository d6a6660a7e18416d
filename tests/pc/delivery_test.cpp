// Key delivery: through the current vector 9, gated by the PIC's end of
// interrupt, at the delivery points, by frames shown in the graphics mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "support/test_machine.h"

namespace {

// Queues scan codes on the test machine and checks when they arrive and which vector 9 handler
// gets them. recordingHandler plays the program's own handler: it appends each byte from port 0x60
// to Received and acknowledges it while SendEoi is set. Both are globals because an interrupt
// handler is a plain function without arguments. Setting the vector is itself a delivery point, so
// it matters whether a test queues its keys before or after that call.
std::vector<uint8_t> Received;
bool SendEoi = true;

void recordingHandler() {
  Received.push_back(pc::inp(0x60));
  if (SendEoi) pc::outp(0x20, 0x20);
}

class Delivery : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals outlive each test's fixture, so bytes or a cleared SendEoi would otherwise leak
    // into the next test.
    Received.clear();
    SendEoi = true;
  }
  void showFrame() {
    // 320 x 200 pixels of one byte each make the 64000 bytes of a mode 13h screen.
    static uint8_t frame[64000];
    pc::videoBlockCopy(0, frame, sizeof frame);
  }
  pc::TestMachine machine;
};

TEST_F(Delivery, SettingVector9DeliversWaitingBytesToTheNewHandler) {
  machine.queueScanCodes({0x48, 0xC8});
  pc::dosSetVector(9, recordingHandler);
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x48, 0xC8}));
  // The trace puts the vector change before the keys: the new handler is in place when the first
  // byte comes.
  EXPECT_EQ(machine.trace(), (std::vector<std::string>{"vector 9 set", "key 0x48", "key 0xC8"}));
  EXPECT_FALSE(pc::kbhit());  // nothing reached the BIOS buffer
}

TEST_F(Delivery, WithoutEndOfInterruptTheNextByteWaits) {
  SendEoi = false;
  machine.queueScanCodes({0x10, 0x11});
  pc::dosSetVector(9, recordingHandler);
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x10}));
  machine.deliverKeys();
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x10}));
  // The test sends the end of interrupt the handler left out; until then a further delivery point
  // brought nothing.
  pc::outp(0x20, 0x20);
  machine.deliverKeys();
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x10, 0x11}));
}

TEST_F(Delivery, RestoringTheBiosVectorGivesKeysToGetchAgain) {
  pc::InterruptHandler bios = pc::dosGetVector(9);
  pc::dosSetVector(9, recordingHandler);
  pc::dosSetVector(9, bios);
  machine.typeKeys("q");
  EXPECT_EQ(pc::getch(), 'q');
  EXPECT_TRUE(Received.empty());
}

TEST_F(Delivery, FrameEventsWaitForFramesOfTheGraphicsMode) {
  // Before the graphics mode no frame event arrives, whatever is shown.
  machine.queueScanCodes({0x01}, 1);
  // The second argument is the frame the bytes belong to: frame n is due once n - 1 frames have
  // been shown.
  machine.queueScanCodes({0x02}, 2);
  machine.queueScanCodes({0x03}, 4);
  pc::dosSetVector(9, recordingHandler);
  EXPECT_TRUE(Received.empty());
  pc::biosSetVideoMode(0x13);
  machine.deliverKeys();  // frame 1 events: at the first delivery point in the mode
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x01}));
  showFrame();  // frame 1 shown: frame 2 events
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x01, 0x02}));
  showFrame();
  EXPECT_EQ(Received.size(), 2u);
  showFrame();  // three frames shown: frame 4 events
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x01, 0x02, 0x03}));
}

TEST_F(Delivery, FramesCountFromTheLatestModeSet) {
  pc::biosSetVideoMode(0x13);
  showFrame();
  showFrame();
  // Starts the count again. With the two earlier frames still counted, the frame 2 key would
  // arrive at the vector change below.
  pc::biosSetVideoMode(0x13);
  machine.queueScanCodes({0x05}, 2);
  pc::dosSetVector(9, recordingHandler);
  EXPECT_TRUE(Received.empty());
  showFrame();
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x05}));
}

TEST_F(Delivery, TextModeKeysQueuedAfterFrameKeysStillComeFirst) {
  // No graphics mode is set, so this key is not yet due and must not block the typed one behind
  // it.
  machine.queueScanCodes({0x1E}, 1);
  machine.typeKeys("b");
  EXPECT_EQ(pc::getch(), 'b');
}

TEST_F(Delivery, DelayIsADeliveryPoint) {
  pc::dosSetVector(9, recordingHandler);
  machine.queueScanCodes({0x39});
  pc::delay(100);
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x39}));
}

TEST_F(Delivery, AFrameWithTheProgramsHandlerAndNoKeyLeftEndsTheRun) {
  pc::biosSetVideoMode(0x13);
  machine.queueScanCodes({0x48}, 1);
  pc::dosSetVector(9, recordingHandler);
  // The key was delivered at the vector change; nothing more can come.
  try {
    showFrame();
    FAIL() << "the run went on with no key to come";
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 2);
  }
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x48}));
  EXPECT_NE(machine.errors().find("no more keys"), std::string::npos);
}

TEST_F(Delivery, AHandlerThatNeverAcknowledgesCannotHangTheRun) {
  SendEoi = false;
  pc::biosSetVideoMode(0x13);
  machine.queueScanCodes({0x48, 0xC8, 0x01}, 1);
  pc::dosSetVector(9, recordingHandler);
  // 0x48 is never acknowledged, so the two bytes behind it cannot come, and the frame ends the run
  // although keys are still queued.
  EXPECT_THROW(showFrame(), pc::ProgramExit);
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x48}));
}

TEST_F(Delivery, FramesWithTheBiosHandlerNeverEndTheRun) {
  pc::biosSetVideoMode(0x13);
  for (int i = 0; i < 10; ++i) showFrame();
  EXPECT_EQ(machine.framesShown(), 10);
}

TEST_F(Delivery, FramesWithKeysStillToComeGoOn) {
  pc::biosSetVideoMode(0x13);
  machine.queueScanCodes({0x01}, 5);
  pc::dosSetVector(9, recordingHandler);
  // The key for frame 5 is due after four frames. Until then it keeps the run alive, and the
  // fourth frame, which delivers it, still returns normally.
  for (int i = 0; i < 4; ++i) showFrame();
  EXPECT_EQ(Received, (std::vector<uint8_t>{0x01}));
}

}  // namespace

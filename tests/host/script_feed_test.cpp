// A key script fed in real time: the bytes after a wait come once it has run,
// and a wait runs once the bytes before it are delivered and its frame is due.
#include "host/window/script_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine.h"
#include "support/test_machine.h"

namespace {

std::vector<host::KeyEvent> parse(const std::string& text) {
  std::vector<host::KeyEvent> events;
  std::string error;
  EXPECT_TRUE(host::parseKeyScript(text, events, error)) << error;
  return events;
}

constexpr uint64_t kMs = 1000;

TEST(ScriptFeed, BytesAfterAWaitComeOnceItHasRun) {
  pc::TestMachine machine;
  host::ScriptFeed feed(parse("type \"a\"\nwait 500\ntype \"b\"\nwait 200\n"));
  feed.advance(1000 * kMs, false, 0);
  EXPECT_EQ(pc::keyBytesQueued(), 2u);  // a's make and break
  EXPECT_EQ(feed.waitEndMicros(), 0u);  // the wait waits for them to go
  EXPECT_EQ(feed.remainingMicros(1000 * kMs), 700 * kMs);

  machine.deliverKeys();
  ASSERT_EQ(pc::keyBytesQueued(), 0u);
  feed.advance(1100 * kMs, false, 0);  // the wait begins now
  EXPECT_EQ(feed.waitEndMicros(), 1600 * kMs);
  EXPECT_EQ(feed.remainingMicros(1200 * kMs), 600 * kMs);
  feed.advance(1599 * kMs, false, 0);
  EXPECT_EQ(pc::keyBytesQueued(), 0u);
  feed.advance(1600 * kMs, false, 0);
  EXPECT_EQ(pc::keyBytesQueued(), 2u);  // b
  EXPECT_EQ(feed.remainingMicros(1600 * kMs), 200 * kMs);

  machine.deliverKeys();
  feed.advance(1700 * kMs, false, 0);
  feed.advance(1900 * kMs, false, 0);
  EXPECT_EQ(feed.remainingMicros(1900 * kMs), 0u);
  EXPECT_EQ(feed.waitEndMicros(), 0u);
}

TEST(ScriptFeed, AWaitUnderAFrameBeginsOnceThatFrameIsDue) {
  pc::TestMachine machine;
  host::ScriptFeed feed(parse("frame 3\nwait 100\npress Esc\n"));
  feed.advance(0, false, 0);
  EXPECT_EQ(feed.waitEndMicros(), 0u);  // text mode: no frame is due
  feed.advance(10 * kMs, true, 1);
  EXPECT_EQ(feed.waitEndMicros(), 0u);  // frame 2 is
  feed.advance(20 * kMs, true, 2);
  EXPECT_EQ(feed.waitEndMicros(), 120 * kMs);
  feed.advance(120 * kMs, true, 9);
  EXPECT_EQ(pc::keyBytesQueued(), 1u);
}

TEST(ScriptFeed, WaitsOfNothingPassAtOnce) {
  pc::TestMachine machine;
  host::ScriptFeed feed(parse("wait 0\ntype \"x\"\nwait 0\nwait 0\ntype \"y\"\n"));
  feed.advance(5, false, 0);
  EXPECT_EQ(pc::keyBytesQueued(), 2u);
  machine.deliverKeys();
  feed.advance(6, false, 0);
  EXPECT_EQ(pc::keyBytesQueued(), 2u);
}

}  // namespace

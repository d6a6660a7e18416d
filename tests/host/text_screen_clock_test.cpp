// The text screen's clock the window and the page share: blink phase, when a
// redraw is due, and the pacing of text printed in a burst.
#include "host/text_screen_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kStart = 5000000;  // the host's clock when the blink starts
constexpr uint64_t kRefresh = 1000000 / host::TextScreenClock::kRefreshHertz;

TEST(TextScreenClock, CountsRefreshesFromTheRestart) {
  host::TextScreenClock clock;
  clock.restart(kStart);
  EXPECT_EQ(clock.phase(kStart - 1), 0u);  // a clock read just before the restart
  EXPECT_EQ(clock.phase(kStart), 0u);
  EXPECT_EQ(clock.phase(kStart + 999999), 69u);
  EXPECT_EQ(clock.phase(kStart + 1000000), 70u);
  clock.restart(kStart + 2000000);
  EXPECT_EQ(clock.phase(kStart + 2000000), 0u);
}

TEST(TextScreenClock, ADrawIsDueWhenTheTextChangesOrTheBlinkMovesOn) {
  host::TextScreenClock clock;
  clock.restart(kStart);
  EXPECT_TRUE(clock.drawDue(kStart));  // nothing drawn yet
  clock.drawn(kStart, 0);
  EXPECT_FALSE(clock.drawDue(kStart + 7 * kRefresh));
  // The eighth refresh moves the cursor's blink on.
  const uint64_t step = kStart + 114286;  // 8 / 70 s, rounded up
  EXPECT_EQ(clock.nextStepMicros(), step);
  EXPECT_FALSE(clock.drawDue(step - 1));
  EXPECT_TRUE(clock.drawDue(step));
  clock.drawn(step, clock.phase(step));
  EXPECT_EQ(clock.shownPhase(), 8u);
  EXPECT_FALSE(clock.drawDue(step));
  clock.changed();
  EXPECT_TRUE(clock.isDirty());
  EXPECT_TRUE(clock.drawDue(step));
}

TEST(TextScreenClock, TextInABurstIsDrawnOnceARefresh) {
  host::TextScreenClock clock;
  clock.restart(kStart);
  EXPECT_TRUE(clock.burstDrawDue(kStart));
  clock.drawn(kStart, 0);
  EXPECT_FALSE(clock.burstDrawDue(kStart + kRefresh - 1));
  EXPECT_TRUE(clock.burstDrawDue(kStart + kRefresh));
}

}  // namespace

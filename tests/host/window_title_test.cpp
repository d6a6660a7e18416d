// The window's title through a run: the scene, the screen mode, a notice for
// a while, the end.
#include "host/window/window_title.h"

#include <gtest/gtest.h>

namespace {

// Walks a WindowTitle through a run by hand: scene, screen mode, timed notice and end, with the
// clock passed in as a number. changed() is polled and reports true once for a new text, so each
// expectation rests on the calls before it. text() shows a new mode at once, without a poll in
// between.
TEST(WindowTitle, NamesTheSceneAndTheScreenMode) {
  host::WindowTitle title("/home/someone/scenes/CITY.ASC");
  EXPECT_TRUE(title.changed(0));
  EXPECT_EQ(title.text(), "trovak - CITY.ASC");
  EXPECT_FALSE(title.changed(0));
  title.graphicsMode(640, 480, 8);
  EXPECT_TRUE(title.changed(0));
  EXPECT_EQ(title.text(), "trovak - CITY.ASC - 640x480x256");
  // The same mode again gives the same text, so there is nothing to report.
  title.graphicsMode(640, 480, 8);
  EXPECT_FALSE(title.changed(0));
  title.graphicsMode(320, 200, 32);
  EXPECT_EQ(title.text(), "trovak - CITY.ASC - 320x200x16M");
  title.textMode();
  EXPECT_TRUE(title.changed(0));
  EXPECT_EQ(title.text(), "trovak - CITY.ASC");
  title.ended();
  EXPECT_TRUE(title.changed(0));
  EXPECT_EQ(title.text(), "trovak - CITY.ASC - Press a key to close");
}

TEST(WindowTitle, SceneNamesAsTheCommandLineGivesThem) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"", "trovak"},  // the usage screen
      {"scene.asc", "trovak - scene.asc"},
      {"..\\SCENES\\CAR01.ASC", "trovak - CAR01.ASC"},  // DOS folders
      {"a/b/", "trovak"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::WindowTitle(c.path).text(), c.title) << c.path;
}

TEST(WindowTitle, ANoticeStaysForItsTimeThenTheTitleComesBack) {
  host::WindowTitle title("scene.asc");
  title.graphicsMode(320, 200, 8);
  // Uses up the report of the opening title, so the true at 1000 can come only from the notice.
  title.changed(0);
  title.notice("Screenshot written to /tmp/trovak-shot-001.png", 4000);
  EXPECT_EQ(title.noticeEndMicros(), 4000u);
  EXPECT_TRUE(title.changed(1000));
  EXPECT_EQ(title.text(),
            "trovak - scene.asc - 320x200x256 - Screenshot written to /tmp/trovak-shot-001.png");
  EXPECT_FALSE(title.changed(3999));
  // The end comes meanwhile: the notice keeps its place until its time is over.
  title.textMode();
  title.ended();
  EXPECT_EQ(title.text(), "trovak - scene.asc - Screenshot written to /tmp/trovak-shot-001.png");
  // The end time is exclusive: 3999 still shows the notice, 4000 drops it and lets the closing
  // text through.
  EXPECT_TRUE(title.changed(4000));
  EXPECT_EQ(title.noticeEndMicros(), 0u);
  EXPECT_EQ(title.text(), "trovak - scene.asc - Press a key to close");
  EXPECT_FALSE(title.changed(9000));
}

}  // namespace

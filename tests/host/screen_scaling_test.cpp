// Where each screen mode's picture goes in windows of several sizes.
#include "host/window/screen_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using host::ScaleMode;

TEST(ScreenScaling, EveryModeAtFourToThree) {
  struct Case {
    ScaleMode mode;
    int pictureWidth, pictureHeight, areaWidth, areaHeight;
    int x, y, width, height;
  };
  const Case cases[] = {
      // Aspect: the largest 4:3 rectangle, centred, whatever the picture.
      {ScaleMode::Aspect, 320, 200, 960, 720, 0, 0, 960, 720},
      {ScaleMode::Aspect, 720, 400, 960, 720, 0, 0, 960, 720},
      {ScaleMode::Aspect, 640, 480, 1600, 900, 200, 0, 1200, 900},  // wide: bars left and right
      {ScaleMode::Aspect, 320, 200, 800, 1000, 0, 200, 800, 600},   // tall: bars above and below
      {ScaleMode::Aspect, 320, 200, 1001, 751, 0, 0, 1001, 751},    // 750.75 rounds up
      {ScaleMode::Aspect, 720, 400, 100, 10, 43, 0, 13, 10},        // 13.33 rounds down
      {ScaleMode::Aspect, 320, 200, 1, 1, 0, 0, 1, 1},
      // Integer: whole multiples as near 4:3 as they come, as large as fits.
      {ScaleMode::Integer, 320, 200, 1600, 1200, 0, 0, 1600, 1200},  // 5 x 6: exactly 4:3
      {ScaleMode::Integer, 320, 200, 960, 720, 0, 60, 960, 600},     // 3 x 3 beats 2 x 3
      {ScaleMode::Integer, 320, 200, 1280, 960, 160, 80, 960, 800},  // 3 x 4
      {ScaleMode::Integer, 320, 200, 700, 1200, 30, 400, 640, 400},  // narrow: 2 x 2
      {ScaleMode::Integer, 640, 480, 960, 720, 160, 120, 640, 480},
      {ScaleMode::Integer, 640, 480, 1920, 1080, 320, 60, 1280, 960},
      {ScaleMode::Integer, 720, 400, 960, 720, 120, 160, 720, 400},  // 1 x 1 beats 1 x 2
      {ScaleMode::Integer, 720, 400, 1440, 1200, 0, 0, 1440, 1200},  // 2 x 3
      {ScaleMode::Integer, 720, 400, 2160, 1600, 0, 0, 2160, 1600},  // 3 x 4: exactly 4:3
      {ScaleMode::Integer, 720, 400, 1280, 1000, 280, 300, 720, 400},
      {ScaleMode::Integer, 720, 400, 1600, 1200, 80, 0, 1440, 1200},    // 2 x 3
      {ScaleMode::Integer, 720, 400, 1920, 1080, 240, 140, 1440, 800},  // 2 x 2 ties 1 x 1: larger
      // The nearest pair, not the tallest: 5 x 6 (exactly 4:3) beats 6 x 7 and 7 x 8.
      {ScaleMode::Integer, 320, 200, 2400, 1800, 400, 300, 1600, 1200},
      {ScaleMode::Integer, 320, 200, 1920, 1080, 320, 40, 1280, 1000},  // 4 x 5
      // Smaller than the picture: aspect, so that all of it stays visible.
      {ScaleMode::Integer, 640, 480, 400, 300, 0, 0, 400, 300},
      {ScaleMode::Integer, 720, 400, 700, 900, 0, 187, 700, 525},
  };
  for (const Case& c : cases) {
    const host::PicturePlace place =
        host::placePicture(c.mode, c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
    EXPECT_EQ(place.x, c.x) << c.pictureWidth << "x" << c.pictureHeight << " in " << c.areaWidth
                            << "x" << c.areaHeight;
    EXPECT_EQ(place.y, c.y) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(place.width, c.width) << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(place.height, c.height) << c.areaWidth << "x" << c.areaHeight;
  }
}

TEST(ScreenScaling, IntegerWindowHoldsEveryScreensPicture) {
  struct Case {
    int largestWidth, largestHeight, width, height;
  };
  const Case cases[] = {
      // 720 x 400 at 2 x 3, 320 x 200 at 5 x 6, 640 x 480 at 2 x 2.
      {1600, 1200, 1600, 1200},
      // 2 x 3, 5 x 6, and 640 x 480 at 3 x 3.
      {2000, 1500, 1920, 1440},
      // 2 x 2, 4 x 5, 2 x 2.
      {1920, 1080, 1440, 1000},
      // 1 x 1, 4 x 5, 2 x 2.
      {1280, 1024, 1280, 1000},
      // Smaller than a screen: the largest window itself, which shows it at 4:3.
      {600, 400, 533, 400},
  };
  for (const Case& c : cases) {
    const host::WindowSize size = host::integerWindowSize(c.largestWidth, c.largestHeight);
    EXPECT_EQ(size.width, c.width) << c.largestWidth << "x" << c.largestHeight;
    EXPECT_EQ(size.height, c.height) << c.largestWidth << "x" << c.largestHeight;
  }
}

TEST(ScreenScaling, AVastAreaIsSearchedWithinBounds) {
  // No endless search and no overflow: the nearest pair stays exactly 4:3.
  const host::PicturePlace place =
      host::placePicture(ScaleMode::Integer, 320, 200, 2147483647, 2147483647);
  EXPECT_EQ(int64_t{place.width} * 3, int64_t{place.height} * 4);
  EXPECT_GT(place.width, 0);
}

TEST(ScreenScaling, AnEmptyAreaShowsNothing) {
  const host::PicturePlace place = host::placePicture(ScaleMode::Integer, 320, 200, 0, 480);
  EXPECT_EQ(place.width, 0);
  EXPECT_EQ(place.height, 0);
}

}  // namespace

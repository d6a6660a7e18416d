#include "host/window/screen_scaling.h"

#include <algorithm>
#include <cstdint>

namespace host {
namespace {

constexpr int kLargestArea = 1 << 16;

PicturePlace centred(int width, int height, int areaWidth, int areaHeight) {
  return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

PicturePlace aspectPlace(int areaWidth, int areaHeight) {
  // 4:3 by the longer fit, rounded to the nearest pixel.
  if (int64_t{areaWidth} * 3 > int64_t{areaHeight} * 4) {
    int width = static_cast<int>((int64_t{areaHeight} * 8 + 3) / 6);
    return centred(width, areaHeight, areaWidth, areaHeight);
  }
  int height = static_cast<int>((int64_t{areaWidth} * 6 + 4) / 8);
  return centred(areaWidth, height, areaWidth, areaHeight);
}

// How far a shape of width : height is from 4:3, as the fraction above /
// below (at least 1), so that too wide and too narrow by the same factor
// weigh alike: the shape's 3 x width against 4 x height, the larger over
// the smaller.
struct Distance {
  int64_t above;
  int64_t below;
};

Distance distanceFromFourToThree(int64_t width, int64_t height) {
  const int64_t across = 3 * width, down = 4 * height;
  return across >= down ? Distance{across, down} : Distance{down, across};
}

bool nearer(Distance a, Distance b) { return a.above * b.below < b.above * a.below; }
bool asNear(Distance a, Distance b) { return a.above * b.below == b.above * a.below; }

}  // namespace

PicturePlace placePicture(ScaleMode mode, int pictureWidth, int pictureHeight, int areaWidth,
                          int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
  if (mode == ScaleMode::Integer && areaWidth >= pictureWidth && areaHeight >= pictureHeight) {
    // Every pair of whole multiples that fits: a few hundred at most for the
    // screens of a PC in the largest windows. No window is wider or taller
    // than kLargestArea, which keeps the products below in range.
    const int mostAcross = std::min(areaWidth, kLargestArea) / pictureWidth;
    const int mostDown = std::min(areaHeight, kLargestArea) / pictureHeight;
    int bestAcross = 1, bestDown = 1;
    Distance best = distanceFromFourToThree(pictureWidth, pictureHeight);
    for (int down = 1; down <= mostDown; ++down) {
      for (int across = 1; across <= mostAcross; ++across) {
        const int64_t width = int64_t{across} * pictureWidth;
        const int64_t height = int64_t{down} * pictureHeight;
        const Distance distance = distanceFromFourToThree(width, height);
        if (nearer(distance, best) ||
            (asNear(distance, best) &&
             width * height > int64_t{bestAcross} * pictureWidth * bestDown * pictureHeight)) {
          best = distance;
          bestAcross = across;
          bestDown = down;
        }
      }
    }
    return centred(bestAcross * pictureWidth, bestDown * pictureHeight, areaWidth, areaHeight);
  }
  return aspectPlace(areaWidth, areaHeight);
}

WindowSize integerWindowSize(int largestWidth, int largestHeight) {
  struct Screen {
    int width, height;
  };
  static constexpr Screen kScreens[] = {{720, 400}, {320, 200}, {640, 480}};
  WindowSize size;
  for (const Screen& screen : kScreens) {
    const PicturePlace place =
        placePicture(ScaleMode::Integer, screen.width, screen.height, largestWidth, largestHeight);
    size.width = std::max(size.width, place.width);
    size.height = std::max(size.height, place.height);
  }
  return size;
}

}  // namespace host

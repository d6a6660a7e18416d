#include "host/window/screen_scaling.h"

#include <cstdint>

namespace host {
namespace {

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

// The whole horizontal multiple that brings a picture drawn with the given
// vertical multiple nearest to 4:3, nearness measured as a ratio (so that
// 2.5 times too wide and too narrow weigh alike), at least 1.
int horizontalMultiple(int pictureWidth, int pictureHeight, int vertical) {
  // The exact width is vertical * pictureHeight * 4 / 3; a = its whole part.
  const int64_t wanted = int64_t{vertical} * pictureHeight * 4;  // 3 x the exact width
  int64_t a = wanted / (int64_t{pictureWidth} * 3);
  if (a < 1) return 1;
  // a + 1 is nearer when (a + 1) / exact < exact / a, that is when
  // a (a + 1) w^2 < exact^2, with exact = wanted / (3 w).
  const int64_t w = pictureWidth;
  if (9 * a * (a + 1) * w * w < wanted * wanted) ++a;
  return static_cast<int>(a);
}

}  // namespace

PicturePlace placePicture(ScaleMode mode, int pictureWidth, int pictureHeight, int areaWidth,
                          int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
  if (mode == ScaleMode::Integer) {
    for (int vertical = areaHeight / pictureHeight; vertical >= 1; --vertical) {
      const int horizontal = horizontalMultiple(pictureWidth, pictureHeight, vertical);
      if (int64_t{horizontal} * pictureWidth <= areaWidth) {
        return centred(horizontal * pictureWidth, vertical * pictureHeight, areaWidth, areaHeight);
      }
    }
    // Too narrow for even one row's 4:3 shape: the picture at 1:1.
    if (areaWidth >= pictureWidth && areaHeight >= pictureHeight) {
      return centred(pictureWidth, pictureHeight, areaWidth, areaHeight);
    }
  }
  return aspectPlace(areaWidth, areaHeight);
}

}  // namespace host

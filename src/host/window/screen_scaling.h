// Where the picture goes in the window: every screen mode is shown at 4:3, as
// on a PC monitor, either at any size (aspect) or in whole multiples of its
// pixels (integer), centred with black borders.
#pragma once

namespace host {

enum class ScaleMode { Aspect, Integer };

struct PicturePlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The rectangle of an area (the window's drawable pixels) that shows a picture
// of the given size. Aspect: the largest 4:3 rectangle that fits. Integer:
// each pixel a block of whole window pixels, a whole number of them across
// and another down, chosen among those that fit as the pair nearest to 4:3
// (the larger of two as near); an area smaller than the picture itself
// falls back to aspect, so that the whole picture stays visible.
PicturePlace placePicture(ScaleMode mode, int pictureWidth, int pictureHeight, int areaWidth,
                          int areaHeight);

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The window that --scale integer opens with: the smallest that holds the
// integer picture of each screen (the 720 x 400 text screen, 320 x 200 and
// 640 x 480) as placePicture would choose it within the largest window the
// desktop allows.
WindowSize integerWindowSize(int largestWidth, int largestHeight);

}  // namespace host

// The picture of a thumbnail: the display as a monitor shows it (4:3),
// scaled down to fit a square of a given size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace host {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row after row
};

// The display at 4:3, at most size pixels across and down and never larger
// than its own width: each pixel the average, in linear light, of the area
// of the display it covers.
RgbPicture scaleToFit(const pc::DisplayView& view, int size);

// The display holds a single colour: nothing of the scene was drawn.
bool showsNothing(const pc::DisplayView& view);

// The display scaled to fit size pixels, written as a PNG at path; false
// with the reason when it cannot be written.
bool writeThumbnailPng(const std::string& path, const pc::DisplayView& view, int size,
                       std::string& error);

}  // namespace host

/*
 * Shrinks the emulated PC's display to a small RGB picture by averaging areas, and hands it to the
 * PNG writer. The weights are worked out once for each axis; the rows under a target row are then
 * summed in linear light, the columns of that sum are combined, and the result is encoded back to
 * sRGB. The check for a blank display reads rows through the same palette step, but at full size
 * and without scaling.
 */
#include "host/thumbnail_image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/png_file.h"

namespace host {
namespace {

// The source pixels one target pixel covers along an axis, with the share
// of each (the shares add up to 1).
struct Span {
  // shares[k] belongs to source pixel first + k.
  int first = 0;
  std::vector<float> shares;
};

// With source 5 and target 2 the step is 2.5: target 0 takes pixels 0, 1, 2 with shares 0.4, 0.4,
// 0.2, and target 1 takes pixels 2, 3, 4 with 0.2, 0.4, 0.4. A target larger than the source works
// too, the step then being below 1. Both must be above 0.
std::vector<Span> areaSpans(int source, int target) {
  std::vector<Span> spans(static_cast<size_t>(target));
  const double step = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    const double begin = i * step;
    const double end = (i + 1) * step;
    Span& span = spans[static_cast<size_t>(i)];
    span.first = static_cast<int>(begin);
    // An end of 2.5 still touches pixel 2, while an end of exactly 2 stops at pixel 1. The min
    // keeps a rounding error in end from reaching past the source.
    const int last = std::min(source - 1, static_cast<int>(std::ceil(end)) - 1);
    for (int s = span.first; s <= last; ++s) {
      const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      span.shares.push_back(static_cast<float>(covered / step));
    }
  }
  return spans;
}

// sRGB levels to linear light and back: averaging the stored levels would
// darken thin bright lines and edges.
const std::array<float, 256>& linearLevels() {
  static const std::array<float, 256> levels = [] {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      table[static_cast<size_t>(i)] =
          static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return table;
  }();
  return levels;
}

uint32_t encodedLevel(float linear) {
  // Shares are rounded floats, so a sum may pass 1 slightly; clamped, the level stays within 0 to
  // 255 and cannot spill into the next channel.
  const double c = std::clamp<double>(linear, 0.0, 1.0);
  const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return static_cast<uint32_t>(std::lround(encoded * 255.0));
}

}  // namespace

RgbPicture scaleToFit(const pc::DisplayView& view, int size) {
  RgbPicture picture;
  if (view.width <= 0 || view.height <= 0 || size <= 0) return picture;
  // As a monitor shows it: the full width, and three quarters of it down.
  const double shownWidth = view.width;
  // Taken from the width alone: 320 by 200 at size 128 is shown as 320 by 240, scale 0.4, giving
  // 128 by 96. The view's own height matters only for the row spans.
  const double shownHeight = view.width * 3.0 / 4.0;
  const double scale = std::min(1.0, size / std::max(shownWidth, shownHeight));
  picture.width = std::max(1, static_cast<int>(std::lround(shownWidth * scale)));
  picture.height = std::max(1, static_cast<int>(std::lround(shownHeight * scale)));
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);

  const std::vector<Span> columns = areaSpans(view.width, picture.width);
  const std::vector<Span> rows = areaSpans(view.height, picture.height);
  const std::array<float, 256>& linear = linearLevels();
  uint32_t colours[256] = {};
  if (view.bitsPerPixel == 8) pc::dacColours(view.dac, colours);

  std::vector<uint32_t> sourceRow(static_cast<size_t>(view.width));
  // Kept at the source width, three floats a column, so that each source row is weighted once per
  // target row and not again for every target pixel.
  std::vector<float> sum(static_cast<size_t>(view.width) * 3);
  for (int y = 0; y < picture.height; ++y) {
    // The rows this one covers, added up in linear light...
    std::fill(sum.begin(), sum.end(), 0.0f);
    const Span& rowSpan = rows[static_cast<size_t>(y)];
    for (size_t r = 0; r < rowSpan.shares.size(); ++r) {
      pc::displayRowRgb(view, rowSpan.first + static_cast<int>(r), colours, sourceRow.data());
      const float share = rowSpan.shares[r];
      for (int x = 0; x < view.width; ++x) {
        const uint32_t rgb = sourceRow[static_cast<size_t>(x)];
        float* channels = &sum[static_cast<size_t>(x) * 3];
        channels[0] += share * linear[(rgb >> 16) & 0xFF];
        channels[1] += share * linear[(rgb >> 8) & 0xFF];
        channels[2] += share * linear[rgb & 0xFF];
      }
    }
    // ...then the columns of each pixel.
    for (int x = 0; x < picture.width; ++x) {
      const Span& columnSpan = columns[static_cast<size_t>(x)];
      float red = 0, green = 0, blue = 0;
      for (size_t c = 0; c < columnSpan.shares.size(); ++c) {
        const float* channels = &sum[static_cast<size_t>(columnSpan.first + c) * 3];
        red += columnSpan.shares[c] * channels[0];
        green += columnSpan.shares[c] * channels[1];
        blue += columnSpan.shares[c] * channels[2];
      }
      picture.pixels[static_cast<size_t>(y) * picture.width + x] =
          (encodedLevel(red) << 16) | (encodedLevel(green) << 8) | encodedLevel(blue);
    }
  }
  return picture;
}

// Any single colour counts, not just black. Colours are compared after the palette, so different
// 8-bit values that look the same are equal. A display without pixels shows nothing as well.
bool showsNothing(const pc::DisplayView& view) {
  if (view.width <= 0 || view.height <= 0) return true;
  uint32_t colours[256] = {};
  if (view.bitsPerPixel == 8) pc::dacColours(view.dac, colours);
  std::vector<uint32_t> row(static_cast<size_t>(view.width));
  pc::displayRowRgb(view, 0, colours, row.data());
  const uint32_t first = row[0];
  for (int y = 0; y < view.height; ++y) {
    pc::displayRowRgb(view, y, colours, row.data());
    if (std::any_of(row.begin(), row.end(), [first](uint32_t rgb) { return rgb != first; })) {
      return false;
    }
  }
  return true;
}

bool writeThumbnailPng(const std::string& path, const pc::DisplayView& view, int size,
                       std::string& error) {
  const RgbPicture picture = scaleToFit(view, size);
  return writeRgbPng(path, picture.width, picture.height, picture.pixels.data(), &error);
}

}  // namespace host

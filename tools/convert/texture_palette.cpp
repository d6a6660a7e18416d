#include "texture_palette.h"

#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <memory>

#include "convert_error.h"

namespace convert {
namespace {

struct AttrFree {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct ImageFree {
  void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultFree {
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

// Each texture goes into the palette at full brightness and, with less
// weight, at these fractions of it, so that lit faces find near colours.
constexpr double kShades[] = {1.0, 0.6, 0.3};
constexpr unsigned char kShadeImportance[] = {255, 96, 64};

}  // namespace

QuantisedTextures quantiseTextures(const std::vector<RgbaImage>& images) {
  QuantisedTextures out;
  if (images.empty()) return out;

  // All copies stacked into one picture, so that one quantisation and one
  // remapping give every texture the same palette. Padding right of narrow
  // images is black and carries no weight.
  int width = 1;
  size_t rows = 0;
  for (const RgbaImage& image : images) {
    width = std::max(width, image.width);
    rows += static_cast<size_t>(image.height) * std::size(kShades);
  }
  std::vector<uint8_t> atlas(static_cast<size_t>(width) * rows * 4, 0);
  std::vector<unsigned char> importance(static_cast<size_t>(width) * rows, 0);
  for (size_t i = 3; i < atlas.size(); i += 4) atlas[i] = 255;
  std::vector<size_t> firstRows;
  size_t row = 0;
  for (const RgbaImage& image : images) {
    firstRows.push_back(row);
    for (size_t shade = 0; shade < std::size(kShades); ++shade) {
      for (int y = 0; y < image.height; ++y, ++row) {
        for (int x = 0; x < image.width; ++x) {
          const uint8_t* from = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
          uint8_t* to = &atlas[(row * width + x) * 4];
          for (int channel = 0; channel < 3; ++channel) {
            to[channel] = static_cast<uint8_t>(from[channel] * kShades[shade] + 0.5);
          }
          importance[row * width + x] = kShadeImportance[shade];
        }
      }
    }
  }

  std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK) {
    throw ConvertError("libimagequant cannot start");
  }
  std::unique_ptr<liq_image, ImageFree> picture(
      liq_image_create_rgba(attr.get(), atlas.data(), width, static_cast<int>(rows), 0.0));
  if (!picture) throw ConvertError("the textures are too large to quantise together");
  liq_image_set_importance_map(picture.get(), importance.data(), importance.size(),
                               LIQ_COPY_PIXELS);
  // Black stays in the palette: the darkest level of the lighting table.
  liq_image_add_fixed_color(picture.get(), liq_color{0, 0, 0, 255});
  liq_result* rawResult = nullptr;
  if (liq_image_quantize(picture.get(), attr.get(), &rawResult) != LIQ_OK) {
    throw ConvertError("libimagequant cannot quantise the textures");
  }
  std::unique_ptr<liq_result, ResultFree> result(rawResult);
  liq_set_dithering_level(result.get(), 1.0f);
  std::vector<uint8_t> indices(static_cast<size_t>(width) * rows);
  if (liq_write_remapped_image(result.get(), picture.get(), indices.data(), indices.size()) !=
      LIQ_OK) {
    throw ConvertError("libimagequant cannot remap the textures");
  }
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned int i = 0; i < palette->count && i < 256; ++i) {
    out.palette[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
  }
  // The viewer clears the screen to index 0 between frames: black goes there.
  uint8_t black = 0;
  for (unsigned int i = 0; i < palette->count && i < 256; ++i) {
    if (out.palette[i] == std::array<uint8_t, 3>{0, 0, 0}) {
      black = static_cast<uint8_t>(i);
      break;
    }
  }
  std::swap(out.palette[0], out.palette[black]);
  if (out.palette[0] != std::array<uint8_t, 3>{0, 0, 0})
    throw ConvertError("the palette lost black");
  for (uint8_t& index : indices) {
    if (index == black) {
      index = 0;
    } else if (index == 0) {
      index = black;
    }
  }

  for (size_t n = 0; n < images.size(); ++n) {
    IndexedImage image{images[n].width, images[n].height, {}};
    image.indices.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* first = &indices[(firstRows[n] + y) * width];
      image.indices.insert(image.indices.end(), first, first + image.width);
    }
    out.images.push_back(std::move(image));
  }
  return out;
}

}  // namespace convert

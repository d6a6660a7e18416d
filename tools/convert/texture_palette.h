// One 256-colour palette for all the textures of a scene, made with
// libimagequant. In the viewer's 256-colour modes every texture is shown
// through the first material's palette, and lit texels through the LiteTable
// made from it, so the textures share one palette that also holds darker
// shades of their colours.
#pragma once

#include <vector>

#include "model.h"
#include "tga_writer.h"

namespace convert {

struct QuantisedTextures {
  Palette8 palette{};
  std::vector<IndexedImage> images;  // in the order given
};

// A ConvertError when libimagequant cannot quantise them.
QuantisedTextures quantiseTextures(const std::vector<RgbaImage>& images);

}  // namespace convert

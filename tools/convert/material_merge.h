// Materials as the viewer tells them apart: by the image it draws them with.
// In shading mode 9 a face shows its material's texture and nothing else of
// it, so materials drawn with the same image are one material to the viewer,
// and the material table's 100 places go to the images that differ.
#pragma once

#include "model.h"

namespace convert {

// The side of the image that stands for a material of one colour.
constexpr int kSolidTextureSide = 8;

// The image the material is drawn with: its texture, or an image of its
// colour for a material without one (or with one whose pixels are missing).
RgbaImage drawnImage(const Material& material);

// Materials drawn with the same image become the first of them, keeping its
// name; materials that no face uses go. Faces follow their materials.
void mergeIdenticalMaterials(Model& model);

}  // namespace convert

/*
 * Shrinks the material table to one entry for each distinct image among the materials that faces
 * use. It marks the used materials, groups them by image size and pixels, and renumbers the faces
 * last, because they hold old indices until then.
 */
#include "material_merge.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace convert {

RgbaImage drawnImage(const Material& material) {
  const std::optional<RgbaImage>& texture = material.texture;
  // The pixel data must be exactly four bytes a pixel; the cast makes the product size_t
  // arithmetic, not int.
  if (texture && texture->width > 0 && texture->height > 0 &&
      texture->rgba.size() == static_cast<size_t>(texture->width) * texture->height * 4) {
    return *texture;
  }
  RgbaImage image{kSolidTextureSide, kSolidTextureSide, {}};
  auto level = [](double value) {
    // Clamping keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5 gives 127.5 +
    // 0.5, so 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
  };
  const Colour& colour = material.diffuse;
  for (int i = 0; i < kSolidTextureSide * kSolidTextureSide; ++i) {
    image.rgba.insert(image.rgba.end(),
                      {level(colour.red), level(colour.green), level(colour.blue), 255});
  }
  return image;
}

void mergeIdenticalMaterials(Model& model) {
  std::vector<bool> used(model.materials.size(), false);
  for (const Mesh& mesh : model.meshes) {
    for (const Triangle& face : mesh.faces) {
      if (face.material >= 0 && static_cast<size_t>(face.material) < used.size()) {
        used[face.material] = true;
      }
    }
  }
  using Key = std::tuple<int, int, std::vector<uint8_t>>;
  std::map<Key, int> byImage;
  std::vector<int> newIndex(model.materials.size(), -1);
  std::vector<Material> kept;
  for (size_t i = 0; i < model.materials.size(); ++i) {
    if (!used[i]) continue;
    RgbaImage image = drawnImage(model.materials[i]);
    Key key{image.width, image.height, std::move(image.rgba)};
    // The size of kept is the place a new image's material will take; a repeated image gets the
    // earlier place instead. Used materials with images A, B, A get the indices 0, 1, 0.
    const auto [found, added] = byImage.try_emplace(std::move(key), static_cast<int>(kept.size()));
    if (added) kept.push_back(std::move(model.materials[i]));
    newIndex[i] = found->second;
  }
  // A face naming no material at all is drawn in the default grey.
  int fallback = -1;
  for (Mesh& mesh : model.meshes) {
    for (Triangle& face : mesh.faces) {
      const bool known = face.material >= 0 && static_cast<size_t>(face.material) < newIndex.size();
      if (known) {
        // Not -1: the first pass marked this index as used, so the loop above gave it a place.
        face.material = newIndex[face.material];
        continue;
      }
      if (fallback < 0) {
        fallback = static_cast<int>(kept.size());
        kept.push_back(Material{});
      }
      face.material = fallback;
    }
  }
  model.materials = std::move(kept);
}

}  // namespace convert

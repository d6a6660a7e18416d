#include "texture_tiling.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "image_decoder.h"

namespace convert {
namespace {

// Coordinates this close past a tile's edge still belong to it.
constexpr double kEdge = 1e-4;

// How one axis of a material's coordinates is brought into 0 to 1.
struct AxisPlan {
  double first = 0.0;  // the tile the image starts with
  long tiles = 1;
  bool mirrored = false;
  bool moves() const { return first != 0.0 || tiles != 1; }
  double apply(double value) const {
    return std::clamp((value - first) / static_cast<double>(tiles), 0.0, 1.0);
  }
};

AxisPlan planFor(double low, double high, Wrap wrap) {
  AxisPlan plan;
  if (wrap == Wrap::clamp || !(low < -kEdge || high > 1.0 + kEdge)) return plan;
  plan.first = std::floor(low + kEdge);
  const double last = std::ceil(high - kEdge);
  plan.tiles = static_cast<long>(std::max(1.0, std::min(last - plan.first, 1e9)));
  plan.mirrored = wrap == Wrap::mirroredRepeat;
  return plan;
}

// Whether the tile of that number is an odd one, turned over by a mirrored
// repeat. Any double is a whole number of tiles here.
bool oddTile(double tile) { return std::fmod(std::fabs(tile), 2.0) == 1.0; }

bool wholeImage(const RgbaImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

RgbaImage averageColour(const RgbaImage& image) {
  double sum[3] = {0, 0, 0};
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  for (size_t i = 0; i < pixels; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += image.rgba[i * 4 + c];
  }
  RgbaImage out{8, 8, {}};
  for (int i = 0; i < 64; ++i) {
    for (int c = 0; c < 3; ++c) {
      out.rgba.push_back(static_cast<uint8_t>(pixels ? sum[c] / pixels + 0.5 : 0));
    }
    out.rgba.push_back(255);
  }
  return out;
}

RgbaImage tiled(const RgbaImage& texture, const AxisPlan& u, const AxisPlan& v) {
  if (u.tiles > kMaxTextureSide || v.tiles > kMaxTextureSide ||
      u.tiles * v.tiles > kMaxTexturePixels) {
    return averageColour(texture);
  }
  // The whole picture at the texture's own size a tile, then shrunk to fit.
  int width = 0, height = 0;
  textureSizeFor(static_cast<int>(std::min<long>(texture.width * u.tiles, 1 << 20)),
                 static_cast<int>(std::min<long>(texture.height * v.tiles, 1 << 20)), width,
                 height);
  const int tileWidth = std::max(1, width / static_cast<int>(u.tiles));
  const int tileHeight = std::max(1, height / static_cast<int>(v.tiles));
  const RgbaImage tile = scaleTexture(texture, tileWidth, tileHeight);
  if (tile.width != tileWidth || tile.height != tileHeight) return averageColour(texture);
  RgbaImage out{
      tile.width * static_cast<int>(u.tiles), tile.height * static_cast<int>(v.tiles), {}};
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    // Tiles count up from the bottom row, as v does.
    const long row = (out.height - 1 - y) / tile.height;
    const bool flipV = v.mirrored && oddTile(v.first + static_cast<double>(row));
    const int inTileFromTop = tile.height - 1 - (out.height - 1 - y) % tile.height;
    const int sourceY = flipV ? tile.height - 1 - inTileFromTop : inTileFromTop;
    for (int x = 0; x < out.width; ++x) {
      const long column = x / tile.width;
      const bool flipU = u.mirrored && oddTile(u.first + static_cast<double>(column));
      const int inTile = x % tile.width;
      const int sourceX = flipU ? tile.width - 1 - inTile : inTile;
      const uint8_t* from = &tile.rgba[(static_cast<size_t>(sourceY) * tile.width + sourceX) * 4];
      std::copy(from, from + 4, &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4]);
    }
  }
  // Whole tiles of whole pixels can overshoot the limits by a row: the
  // coordinates span the whole image, so shrinking it keeps them right.
  return fitTexture(out);
}

struct MaterialPlan {
  bool textured = false;
  double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
  AxisPlan u, v;
};

}  // namespace

void bakeRepeats(Model& model) {
  std::vector<MaterialPlan> plans(model.materials.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    const std::optional<RgbaImage>& texture = model.materials[i].texture;
    plans[i].textured = texture && wholeImage(*texture);
  }
  for (const Mesh& mesh : model.meshes) {
    for (const Triangle& face : mesh.faces) {
      if (face.material < 0 || static_cast<size_t>(face.material) >= plans.size()) continue;
      MaterialPlan& plan = plans[face.material];
      if (!plan.textured) continue;
      for (uint32_t corner : face) {
        const Vertex& vertex = mesh.vertices[corner];
        plan.low[0] = std::min(plan.low[0], vertex.u);
        plan.high[0] = std::max(plan.high[0], vertex.u);
        plan.low[1] = std::min(plan.low[1], vertex.v);
        plan.high[1] = std::max(plan.high[1], vertex.v);
      }
    }
  }
  for (size_t i = 0; i < plans.size(); ++i) {
    MaterialPlan& plan = plans[i];
    if (!plan.textured || !(plan.low[0] <= plan.high[0])) continue;
    Material& material = model.materials[i];
    plan.u = planFor(plan.low[0], plan.high[0], material.wrapU);
    plan.v = planFor(plan.low[1], plan.high[1], material.wrapV);
    if (plan.u.moves() || plan.v.moves())
      material.texture = tiled(*material.texture, plan.u, plan.v);
  }

  // Every corner takes its material's coordinates. A vertex keeps its place
  // for the first material that uses it; another material that moves it
  // differently gets a copy at the end.
  auto moved = [&plans](Vertex vertex, int key) {
    if (key >= 0) {
      vertex.u = plans[key].u.apply(vertex.u);
      vertex.v = plans[key].v.apply(vertex.v);
    }
    return vertex;
  };
  for (Mesh& mesh : model.meshes) {
    std::vector<Vertex> vertices = mesh.vertices;
    constexpr int kUnset = -2;
    std::vector<int> firstKey(mesh.vertices.size(), kUnset);
    std::map<std::pair<uint32_t, int>, uint32_t> copies;
    for (Triangle& face : mesh.faces) {
      const bool known = face.material >= 0 && static_cast<size_t>(face.material) < plans.size();
      const int key = known && plans[face.material].textured ? face.material : -1;
      for (uint32_t& corner : face) {
        if (firstKey[corner] == kUnset) {
          firstKey[corner] = key;
          vertices[corner] = moved(mesh.vertices[corner], key);
        } else if (firstKey[corner] != key) {
          const auto [copy, added] =
              copies.try_emplace({corner, key}, static_cast<uint32_t>(vertices.size()));
          if (added) vertices.push_back(moved(mesh.vertices[corner], key));
          corner = copy->second;
        }
      }
    }
    mesh.vertices = std::move(vertices);
  }
}

}  // namespace convert

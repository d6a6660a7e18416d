#include "texture_tiling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

using Shift = std::array<double, 2>;  // whole periods off u and v

// Faces of one material joined by shared vertices form an island of the
// mapping. Moving an island's coordinates by whole periods of its texture
// (one tile, two for a mirrored repeat) changes nothing that is drawn and
// splits no vertex, so each island is moved as near to 0 as it goes: the
// tiled image then spans fewer tiles. Every face gets its island's shift.
std::vector<Shift> islandShifts(const Mesh& mesh, const std::vector<MaterialPlan>& plans,
                                const std::vector<Material>& materials) {
  const size_t faces = mesh.faces.size();
  std::vector<uint32_t> parent(faces);
  for (size_t f = 0; f < faces; ++f) parent[f] = static_cast<uint32_t>(f);
  auto find = [&parent](uint32_t f) {
    while (parent[f] != f) f = parent[f] = parent[parent[f]];
    return f;
  };
  auto textured = [&](const Triangle& face) {
    return face.material >= 0 && static_cast<size_t>(face.material) < plans.size() &&
           plans[face.material].textured;
  };
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> firstFace(mesh.vertices.size(), kNone);
  std::map<std::pair<uint32_t, int>, uint32_t> otherFace;  // vertices of several materials
  for (uint32_t f = 0; f < faces; ++f) {
    const Triangle& face = mesh.faces[f];
    if (!textured(face)) continue;
    for (uint32_t corner : face) {
      uint32_t other = firstFace[corner];
      if (other == kNone) {
        firstFace[corner] = f;
        continue;
      }
      if (mesh.faces[other].material != face.material) {
        const auto [found, added] = otherFace.try_emplace({corner, face.material}, f);
        if (added) continue;
        other = found->second;
      }
      parent[find(f)] = find(other);
    }
  }
  std::vector<Shift> lowest(faces, Shift{HUGE_VAL, HUGE_VAL});
  for (uint32_t f = 0; f < faces; ++f) {
    if (!textured(mesh.faces[f])) continue;
    Shift& low = lowest[find(f)];
    for (uint32_t corner : mesh.faces[f]) {
      low[0] = std::min(low[0], mesh.vertices[corner].u);
      low[1] = std::min(low[1], mesh.vertices[corner].v);
    }
  }
  auto periods = [](double low, Wrap wrap) {
    if (wrap == Wrap::clamp || !std::isfinite(low)) return 0.0;
    const double period = wrap == Wrap::mirroredRepeat ? 2.0 : 1.0;
    return period * std::floor(low / period + kEdge);
  };
  std::vector<Shift> shifts(faces, Shift{0.0, 0.0});
  for (uint32_t f = 0; f < faces; ++f) {
    if (!textured(mesh.faces[f])) continue;
    const Material& material = materials[mesh.faces[f].material];
    const Shift& low = lowest[find(f)];
    shifts[f] = {periods(low[0], material.wrapU), periods(low[1], material.wrapV)};
  }
  return shifts;
}

}  // namespace

void bakeRepeats(Model& model) {
  std::vector<MaterialPlan> plans(model.materials.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    const std::optional<RgbaImage>& texture = model.materials[i].texture;
    plans[i].textured = texture && wholeImage(*texture);
  }
  std::vector<std::vector<Shift>> shifts;
  for (const Mesh& mesh : model.meshes) {
    shifts.push_back(islandShifts(mesh, plans, model.materials));
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
      const Triangle& face = mesh.faces[f];
      if (face.material < 0 || static_cast<size_t>(face.material) >= plans.size()) continue;
      MaterialPlan& plan = plans[face.material];
      if (!plan.textured) continue;
      const Shift& shift = shifts.back()[f];
      for (uint32_t corner : face) {
        const double u = mesh.vertices[corner].u - shift[0];
        const double v = mesh.vertices[corner].v - shift[1];
        plan.low[0] = std::min(plan.low[0], u);
        plan.high[0] = std::max(plan.high[0], u);
        plan.low[1] = std::min(plan.low[1], v);
        plan.high[1] = std::max(plan.high[1], v);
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

  // Every corner takes its material's coordinates, moved with its island. A
  // vertex keeps its place for the first material that uses it (within one
  // material it belongs to one island); another material that moves it
  // differently gets a copy at the end.
  auto moved = [&plans](Vertex vertex, int key, const Shift& shift) {
    if (key >= 0) {
      vertex.u = plans[key].u.apply(vertex.u - shift[0]);
      vertex.v = plans[key].v.apply(vertex.v - shift[1]);
    }
    return vertex;
  };
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    Mesh& mesh = model.meshes[m];
    std::vector<Vertex> vertices = mesh.vertices;
    constexpr int kUnset = -2;
    std::vector<int> firstKey(mesh.vertices.size(), kUnset);
    std::map<std::pair<uint32_t, int>, uint32_t> copies;
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
      Triangle& face = mesh.faces[f];
      const Shift& shift = shifts[m][f];
      const bool known = face.material >= 0 && static_cast<size_t>(face.material) < plans.size();
      const int key = known && plans[face.material].textured ? face.material : -1;
      for (uint32_t& corner : face) {
        if (firstKey[corner] == kUnset) {
          firstKey[corner] = key;
          vertices[corner] = moved(mesh.vertices[corner], key, shift);
        } else if (firstKey[corner] != key) {
          const auto [copy, added] =
              copies.try_emplace({corner, key}, static_cast<uint32_t>(vertices.size()));
          if (added) vertices.push_back(moved(mesh.vertices[corner], key, shift));
          corner = copy->second;
        }
      }
    }
    mesh.vertices = std::move(vertices);
  }
}

}  // namespace convert

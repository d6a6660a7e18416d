#include "decimate.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "mesh_cleanup.h"

namespace convert {
namespace {

// The faces of one material in one mesh: what is simplified as a piece.
struct Part {
  size_t mesh = 0;
  int material = 0;
  std::vector<Triangle> faces;
  size_t share = 0;
};

std::vector<Triangle> simplified(const Mesh& mesh, const std::vector<Triangle>& faces,
                                 size_t targetFaces, int material) {
  if (faces.size() <= targetFaces) return faces;
  std::vector<unsigned int> indices;
  indices.reserve(faces.size() * 3);
  for (const Triangle& face : faces) indices.insert(indices.end(), face.begin(), face.end());
  std::vector<float> positions;
  positions.reserve(mesh.vertices.size() * 3);
  for (const Vertex& vertex : mesh.vertices) {
    positions.insert(positions.end(),
                     {static_cast<float>(vertex.position.x), static_cast<float>(vertex.position.y),
                      static_cast<float>(vertex.position.z)});
  }
  const size_t targetIndices = targetFaces * 3;
  std::vector<unsigned int> kept(indices.size());
  // Any error is allowed: the face count is what must be reached. The
  // careful simplifier keeps seams and borders; where they stop it short,
  // the sloppy one reaches the count.
  const float anyError = 1.0f;
  size_t count = meshopt_simplify(kept.data(), indices.data(), indices.size(), positions.data(),
                                  mesh.vertices.size(), sizeof(float) * 3, targetIndices, anyError,
                                  0, nullptr);
  if (count > targetIndices) {
    count = meshopt_simplifySloppy(kept.data(), indices.data(), indices.size(), positions.data(),
                                   mesh.vertices.size(), sizeof(float) * 3, targetIndices, anyError,
                                   nullptr);
  }
  if (count == 0 || count > targetIndices) {
    // Nothing usable came back: the first faces stand for the part.
    return std::vector<Triangle>(faces.begin(), faces.begin() + static_cast<long>(targetFaces));
  }
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < count; i += 3)
    out.push_back({kept[i], kept[i + 1], kept[i + 2], material});
  return out;
}

// Each part's share of the target. With room for a face each, every part
// keeps one and the rest goes in proportion to their sizes; with less, the
// shares are the target in proportion, whole faces to the largest
// remainders (the earlier part on a tie), and a part whose share is none
// goes.
void shareOut(std::vector<Part>& parts, size_t total, size_t target) {
  if (target >= parts.size()) {
    const size_t spare = target - parts.size();
    for (Part& part : parts) part.share = 1 + spare * part.faces.size() / total;
    return;
  }
  std::vector<std::pair<size_t, size_t>> remainders;  // remainder, part
  size_t given = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const size_t exact = target * parts[i].faces.size();
    parts[i].share = exact / total;
    given += parts[i].share;
    remainders.push_back({exact % total, i});
  }
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t k = 0; given < target && k < remainders.size(); ++k, ++given) {
    ++parts[remainders[k].second].share;
  }
}

}  // namespace

void decimate(Model& model, size_t targetFaces) {
  const size_t total = faceTotal(model);
  if (total <= targetFaces) return;
  std::vector<Part> parts;
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    std::map<int, size_t> partOf;
    for (const Triangle& face : model.meshes[m].faces) {
      auto found = partOf.find(face.material);
      if (found == partOf.end()) {
        found = partOf.emplace(face.material, parts.size()).first;
        parts.push_back({m, face.material, {}, 0});
      }
      parts[found->second].faces.push_back(face);
    }
  }
  shareOut(parts, total, targetFaces);
  for (Mesh& mesh : model.meshes) mesh.faces.clear();
  for (const Part& part : parts) {
    if (part.share == 0) continue;
    Mesh& mesh = model.meshes[part.mesh];
    const std::vector<Triangle> faces = simplified(mesh, part.faces, part.share, part.material);
    mesh.faces.insert(mesh.faces.end(), faces.begin(), faces.end());
  }
  for (Mesh& mesh : model.meshes) dropUnusedVertices(mesh);
  std::erase_if(model.meshes, [](const Mesh& mesh) { return mesh.faces.empty(); });
}

}  // namespace convert

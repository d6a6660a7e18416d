/*
 * Cuts meshes that exceed the count limits into pieces, each with its own vertex list and corner
 * indices. Counting and splitting run the same loop, so both arrive at the same number of pieces.
 * Vertices shared across a cut are copied into each piece that needs them.
 */
#include "object_split.h"

#include <cstdint>
#include <vector>

#include "scene_names.h"
#include "viewer_limits.h"

namespace convert {
namespace {

bool withinLimits(const Mesh& mesh) {
  return mesh.vertices.size() <= kMaxCount && mesh.faces.size() <= kMaxCount &&
         mesh.vertices.size() + mesh.faces.size() <= kMaxCount;
}

// The faces in order, a new piece begun whenever the next face would take
// the current one beyond a limit. With countOnly the pieces are counted, and
// out holds empty meshes.
std::vector<Mesh> pieces(const Mesh& mesh, bool countOnly = false) {
  std::vector<Mesh> out;
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> newIndex(mesh.vertices.size(), kNone);
  std::vector<uint32_t> touched;
  Mesh piece;
  auto close = [&]() {
    // Only the entries this piece set are reset, which saves clearing the whole table for each
    // piece.
    for (uint32_t old : touched) newIndex[old] = kNone;
    touched.clear();
    out.push_back(std::move(piece));
    piece = Mesh();
  };
  for (const Triangle& face : mesh.faces) {
    size_t added = 0;
    for (int k = 0; k < 3; ++k) {
      const uint32_t corner = face[k];
      bool seen = newIndex[corner] != kNone;
      // A corner repeated within the face counts once: (5, 5, 7) with neither vertex in the piece
      // adds 2.
      for (int j = 0; j < k; ++j) seen = seen || face[j] == corner;
      added += seen ? 0 : 1;
    }
    const size_t vertices = piece.vertices.size() + added;
    const size_t faces = piece.faces.size() + 1;
    // Tested before the face is added. With a limit of 32,767, a piece of 20,000 vertices and
    // 12,766 faces is closed if the next face brings one new vertex, as 20,001 + 12,767 is 32,768.
    if (vertices > kMaxCount || faces > kMaxCount || vertices + faces > kMaxCount) close();
    Triangle copy = face;
    for (uint32_t& corner : copy) {
      if (newIndex[corner] == kNone) {
        newIndex[corner] = static_cast<uint32_t>(piece.vertices.size());
        // Counting still adds blank entries, because the limit test reads the sizes of these
        // lists.
        piece.vertices.push_back(countOnly ? Vertex{} : mesh.vertices[corner]);
        touched.push_back(corner);
      }
      corner = newIndex[corner];
    }
    piece.faces.push_back(countOnly ? Triangle{} : copy);
  }
  if (!piece.faces.empty()) close();
  return out;
}

}  // namespace

size_t objectsOnceSplit(const Model& model) {
  size_t count = 0;
  for (const Mesh& mesh : model.meshes) {
    count += withinLimits(mesh) ? 1 : pieces(mesh, true).size();
  }
  return count;
}

void splitToLimits(Model& model) {
  bool any = false;
  for (const Mesh& mesh : model.meshes) any = any || !withinLimits(mesh);
  if (!any) return;
  UniqueNames names(64);
  // All existing names are reserved first, so that a piece cannot take the name of a mesh further
  // on.
  for (const Mesh& mesh : model.meshes) names.reserve(mesh.name);
  std::vector<Mesh> out;
  for (Mesh& mesh : model.meshes) {
    if (withinLimits(mesh)) {
      out.push_back(std::move(mesh));
      continue;
    }
    std::vector<Mesh> cut = pieces(mesh);
    for (size_t i = 0; i < cut.size(); ++i) {
      cut[i].name = i == 0 ? mesh.name : names.add(mesh.name, "Object");
      out.push_back(std::move(cut[i]));
    }
  }
  model.meshes = std::move(out);
}

}  // namespace convert

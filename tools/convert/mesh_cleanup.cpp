/*
 * Cleans a mesh in place by removing faces without area, removing vertices without faces and
 * joining equal vertices. Both vertex steps work alike: they build a table from old to new index,
 * copy the survivors in order, then rewrite the face corners through the table.
 */
#include "mesh_cleanup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace convert {
namespace {

// Rounds through float so that tests see the written values: x = 1 and x = 1.000000001 become
// equal here.
Point stored(const Point& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

}  // namespace

// Corners index the vertices unchecked, so they must be in range.
bool isDegenerate(const Mesh& mesh, const Triangle& face) {
  if (face[0] == face[1] || face[1] == face[2] || face[0] == face[2]) return true;
  const Point a = stored(mesh.vertices[face[0]].position);
  const Point b = stored(mesh.vertices[face[1]].position);
  const Point c = stored(mesh.vertices[face[2]].position);
  const double e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
  const double e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
  // The cross product of two edges is zero when they are parallel or one has no length: edges
  // (1,0,0) and (2,0,0) give 0 in all three terms.
  const double nx = e1z * e2y - e1y * e2z;
  const double ny = e1x * e2z - e1z * e2x;
  const double nz = e1y * e2x - e1x * e2y;
  return nx == 0.0 && ny == 0.0 && nz == 0.0;
}

void dropDegenerateFaces(Mesh& mesh) {
  std::erase_if(mesh.faces, [&mesh](const Triangle& face) { return isDegenerate(mesh, face); });
}

void dropUnusedVertices(Mesh& mesh) {
  constexpr uint32_t kUnused = UINT32_MAX;
  std::vector<uint32_t> newIndex(mesh.vertices.size(), kUnused);
  for (const Triangle& face : mesh.faces) {
    // Zero only marks the vertex as used; its real index is set in the next loop.
    for (uint32_t corner : face) newIndex[corner] = 0;
  }
  std::vector<Vertex> kept;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    if (newIndex[i] == kUnused) continue;
    newIndex[i] = static_cast<uint32_t>(kept.size());
    kept.push_back(mesh.vertices[i]);
  }
  // Nothing was dropped, so each index maps to itself and the faces are already right.
  if (kept.size() == mesh.vertices.size()) return;
  for (Triangle& face : mesh.faces) {
    for (uint32_t& corner : face) corner = newIndex[corner];
  }
  mesh.vertices = std::move(kept);
}

void joinIdenticalVertices(Mesh& mesh, const std::vector<Point>& normals) {
  // The normals are matched to vertices by position in the list. If dropUnusedVertices has removed
  // some vertices since the list was made, the sizes differ and nothing is joined.
  if (normals.size() != mesh.vertices.size()) return;
  // Compared by their bits: -0 and 0 stay apart, which only joins less.
  auto bits = [](double value) {
    const float stored = static_cast<float>(value);
    uint32_t word = 0;
    std::memcpy(&word, &stored, sizeof word);
    return word;
  };
  std::map<std::array<uint32_t, 8>, uint32_t> firstOf;
  std::vector<uint32_t> newIndex(mesh.vertices.size());
  std::vector<Vertex> kept;
  kept.reserve(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& vertex = mesh.vertices[i];
    const Point& normal = normals[i];
    const std::array<uint32_t, 8> key = {
        bits(vertex.position.x), bits(vertex.position.y), bits(vertex.position.z), bits(vertex.u),
        bits(vertex.v),          bits(normal.x),          bits(normal.y),          bits(normal.z)};
    // The first vertex with a key fixes the index; later ones reuse it, so keys P, Q, P map to 0,
    // 1, 0.
    const auto [found, added] = firstOf.try_emplace(key, static_cast<uint32_t>(kept.size()));
    if (added) kept.push_back(vertex);
    newIndex[i] = found->second;
  }
  if (kept.size() == mesh.vertices.size()) return;
  for (Triangle& face : mesh.faces) {
    for (uint32_t& corner : face) corner = newIndex[corner];
  }
  mesh.vertices = std::move(kept);
}

}  // namespace convert

#include "decimate.h"

#include <meshoptimizer.h>

#include <vector>

#include "convert_error.h"
#include "mesh_cleanup.h"

namespace convert {
namespace {

void simplifyMesh(Mesh& mesh, size_t targetFaces) {
  if (mesh.faces.size() <= targetFaces) return;
  std::vector<unsigned int> indices;
  indices.reserve(mesh.faces.size() * 3);
  for (const Triangle& face : mesh.faces) indices.insert(indices.end(), face.begin(), face.end());
  std::vector<float> positions;
  positions.reserve(mesh.vertices.size() * 3);
  for (const Vertex& vertex : mesh.vertices) {
    positions.insert(positions.end(),
                     {static_cast<float>(vertex.position.x), static_cast<float>(vertex.position.y),
                      static_cast<float>(vertex.position.z)});
  }
  const size_t targetIndices = targetFaces * 3;
  std::vector<unsigned int> simplified(indices.size());
  // Any error is allowed: the face count is what must be reached. The
  // careful simplifier keeps seams and borders; where they stop it short,
  // the sloppy one reaches the count.
  const float anyError = 1.0f;
  size_t count = meshopt_simplify(simplified.data(), indices.data(), indices.size(),
                                  positions.data(), mesh.vertices.size(), sizeof(float) * 3,
                                  targetIndices, anyError, 0, nullptr);
  if (count > targetIndices) {
    count = meshopt_simplifySloppy(simplified.data(), indices.data(), indices.size(),
                                   positions.data(), mesh.vertices.size(), sizeof(float) * 3,
                                   targetIndices, anyError, nullptr);
  }
  if (count == 0 || count > targetIndices) {
    // Nothing usable came back: the first faces stand for the mesh.
    mesh.faces.resize(targetFaces);
  } else {
    mesh.faces.clear();
    for (size_t i = 0; i + 2 < count; i += 3) {
      mesh.faces.push_back({simplified[i], simplified[i + 1], simplified[i + 2]});
    }
  }
  dropUnusedVertices(mesh);
}

}  // namespace

void decimate(Model& model, size_t targetFaces) {
  const size_t total = faceTotal(model);
  if (total <= targetFaces) return;
  const size_t meshes = model.meshes.size();
  if (targetFaces < meshes) {
    throw ConvertError("--decimate " + std::to_string(targetFaces) +
                       " leaves fewer faces than the " + std::to_string(meshes) +
                       " objects need, one each");
  }
  // One face for each mesh, the rest shared out in proportion to their size.
  const size_t spare = targetFaces - meshes;
  for (Mesh& mesh : model.meshes) {
    const size_t share = 1 + spare * mesh.faces.size() / total;
    simplifyMesh(mesh, share);
  }
}

}  // namespace convert

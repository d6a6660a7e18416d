/*
 * Stops a model that would overflow the viewer's counters and works out a --decimate value for the
 * error message. checkViewerLimits tests the objects before the scene's own counts and throws at
 * the first excess. For an object, decimateHint asks faceLimitFor what each mesh may keep and
 * turns that into a face total for the whole model.
 */
#include "viewer_limits.h"

#include <algorithm>

#include "convert_error.h"

namespace convert {
namespace {

// The largest --decimate that brings every object within the limits, the
// meshes keeping their shares of the faces.
std::string decimateHint(const Model& model) {
  size_t suggestion = 0;
  for (const Mesh& mesh : model.meshes) {
    const size_t allowed = faceLimitFor(mesh);
    if (mesh.faces.size() <= allowed) continue;
    // Scales the mesh's allowance up to the whole model: 21844 of 40000 faces allowed, with 50000
    // in all, gives 21844 * 50000 / 40000 = 27305. Dividing first would round to 0.
    const size_t share = mesh.faces.empty() ? 0 : allowed * faceTotal(model) / mesh.faces.size();
    // The smallest share wins, as the worst mesh decides; 0 stands for none yet.
    suggestion = suggestion == 0 ? share : std::min(suggestion, share);
  }
  return suggestion > 0 ? "; --decimate " + std::to_string(suggestion) + " makes it fit"
                        : "; try --decimate";
}

}  // namespace

size_t faceLimitFor(const Mesh& mesh) {
  if (mesh.faces.empty()) return kMaxCount;
  // Vertices grow about in step with faces when a mesh is simplified.
  const double verticesPerFace = static_cast<double>(mesh.vertices.size()) / mesh.faces.size();
  // Each face takes one normal point plus its part of the vertices: 20000 vertices on 40000 faces
  // is 0.5 a face, and 32767 / 1.5 gives 21844.
  const size_t byNormals = static_cast<size_t>(kMaxCount / (1.0 + verticesPerFace));
  const size_t byVertices =
      verticesPerFace > 0.0 ? static_cast<size_t>(kMaxCount / verticesPerFace) : kMaxCount;
  return std::min({kMaxCount, byNormals, byVertices});
}

void checkViewerLimits(const Model& model) {
  for (const Mesh& mesh : model.meshes) {
    const size_t vertices = mesh.vertices.size();
    const size_t faces = mesh.faces.size();
    std::string problem;
    // The sum comes last, for counts that fit singly: 20000 faces and 15000 vertices make 35000
    // normal points.
    if (vertices > kMaxCount) {
      problem = std::to_string(vertices) + " vertices";
    } else if (faces > kMaxCount) {
      problem = std::to_string(faces) + " faces";
    } else if (vertices + faces > kMaxCount) {
      problem = std::to_string(faces) + " faces and " + std::to_string(vertices) + " vertices, " +
                std::to_string(faces + vertices) + " normal points";
    }
    if (!problem.empty()) {
      throw ConvertError("object " + mesh.name + " has " + problem +
                         ": the viewer holds at most 32767 vertices, 32767 faces and 32767 "
                         "normal points (faces plus vertices) in one object" +
                         decimateHint(model));
    }
  }
  auto tooMany = [](size_t count, const char* what) {
    if (count > kMaxCount) {
      throw ConvertError("the scene has " + std::to_string(count) + " " + what +
                         ": the viewer holds at most 32767");
    }
  };
  tooMany(model.meshes.size(), "objects");
  tooMany(model.lights.size(), "lights");
  tooMany(model.cameras.size(), "cameras");
  if (model.materials.size() > kMaxMaterials) {
    throw ConvertError("the scene has " + std::to_string(model.materials.size()) +
                       " materials: the viewer's material table holds at most 100");
  }
}

}  // namespace convert

#include "decimate_hint.h"

#include "decimate.h"
#include "mesh_cleanup.h"
#include "object_split.h"
#include "viewer_limits.h"

namespace convert {

size_t objectsAfter(const Model& model, size_t decimateTo) {
  // Only the meshes take part: the materials' images need no copy.
  Model trial;
  trial.meshes = model.meshes;
  if (decimateTo > 0) decimate(trial, decimateTo);
  for (Mesh& mesh : trial.meshes) {
    dropDegenerateFaces(mesh);
    dropUnusedVertices(mesh);
  }
  std::erase_if(trial.meshes, [](const Mesh& mesh) { return mesh.faces.empty(); });
  splitToLimits(trial);
  return trial.meshes.size();
}

size_t decimateThatFits(const Model& model) {
  const size_t total = faceTotal(model);
  size_t low = 0, high = total;  // objectsAfter(low) fits (or low is 0); high does not
  while (high - low > 1) {
    const size_t middle = low + (high - low) / 2;
    if (objectsAfter(model, middle) <= kMaxCount) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace convert

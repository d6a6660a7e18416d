/*
 * Moves and scales a model in place to fill the default view. fitToView finds the bounding box of
 * all mesh vertices, then the greatest distance from its centre, and applies one shift and one
 * scale to vertices, lights and cameras alike. fittedRadius gives the distance the farthest vertex
 * is brought to. A view camera is derived last, from the first camera already moved, whose
 * direction an even scale leaves unchanged.
 */
#include "scene_fit.h"

#include <algorithm>
#include <cmath>

namespace convert {

double fittedRadius() {
  // A sphere of radius r at distance d appears sin-wise: its edge projects to
  // 256 r / sqrt(d^2 - r^2) pixels from the centre.
  const double pixels = 90.0;
  // The formula above solved for r: 1024 * 90 / sqrt(65536 + 8100) is about 339.6.
  return kViewerCameraDistance * pixels / std::sqrt(256.0 * 256.0 + pixels * pixels);
}

void fitToView(Model& model) {
  // The box starts inside out, so the first vertex sets both corners.
  Point low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const Mesh& mesh : model.meshes) {
    for (const Vertex& vertex : mesh.vertices) {
      const Point& p = vertex.position;
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  }
  // Without vertices the box is still inside out; the model is then left untouched and gets no
  // camera.
  if (!(low.x <= high.x)) return;
  const Point centre{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
  double farthest = 0.0;
  for (const Mesh& mesh : model.meshes) {
    for (const Vertex& vertex : mesh.vertices) {
      const Point& p = vertex.position;
      farthest = std::max(farthest, std::sqrt((p.x - centre.x) * (p.x - centre.x) +
                                              (p.y - centre.y) * (p.y - centre.y) +
                                              (p.z - centre.z) * (p.z - centre.z)));
    }
  }
  // When all vertices share one point the distance is 0, and the scene is only moved, not scaled.
  const double scale = farthest > 0.0 && std::isfinite(farthest) ? fittedRadius() / farthest : 1.0;
  auto fit = [&centre, scale](Point& p) {
    p = {(p.x - centre.x) * scale, (p.y - centre.y) * scale, (p.z - centre.z) * scale};
  };
  for (Mesh& mesh : model.meshes) {
    for (Vertex& vertex : mesh.vertices) fit(vertex.position);
  }
  for (Light& light : model.lights) fit(light.position);
  for (CameraPlacement& camera : model.cameras) {
    fit(camera.position);
    fit(camera.target);
  }
  if (!model.cameras.empty()) {
    const CameraPlacement& first = model.cameras.front();
    Point sight{first.target.x - first.position.x, first.target.y - first.position.y,
                first.target.z - first.position.z};
    const double length = std::sqrt(sight.x * sight.x + sight.y * sight.y + sight.z * sight.z);
    if (length > 0.0 && std::isfinite(length)) {
      sight = {sight.x / length, sight.y / length, sight.z / length};
    } else {
      // A camera placed on its own target has no direction, so it looks along z as the default
      // camera does.
      sight = {0.0, 0.0, 1.0};
    }
    // Steps back from the origin against the line of sight: a sight of (0, 0, 1) puts the camera
    // at (0, 0, -1024).
    CameraPlacement fitted{"Fitted_view",
                           {-sight.x * kViewerCameraDistance, -sight.y * kViewerCameraDistance,
                            -sight.z * kViewerCameraDistance},
                           {}};
    // Not straight down or up: the viewer's up axis comes from the world's y.
    if (std::hypot(sight.x, sight.z) < 1e-3) fitted.target.z = kViewerCameraDistance * 1e-2;
    // The insertion may move the list's elements, so the reference first must not be used after
    // it.
    model.cameras.insert(model.cameras.begin(), fitted);
  }
}

}  // namespace convert

// The camera's axes, the camera transform and the perspective projection.
#include "scene/camera.h"

#include <cfloat>
#include <cmath>

#include "scene/camera_view.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"
#include "scene/trig.h"

Camera* currentCamera = nullptr;

namespace {

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Camera* newCamera(float px, float py, float pz, float tx, float ty, float tz) {
  Camera* camera = storeCamera();
  camera->position = newScenePoint(px, py, pz);
  camera->target = newScenePoint(tx, ty, tz);
  // The axes kept when the target coincides with the position.
  camera->forward = {0.0f, 0.0f, 1.0f};
  camera->up = {0.0f, 1.0f, 0.0f};
  camera->right = {1.0f, 0.0f, 0.0f};
  computeAxes(*camera);
  return camera;
}

void computeAxes(Camera& camera) {
  difference(*camera.target, *camera.position);
  normaliseScratch();
  const Vector3 forward = scratchPoint->world;
  // No direction (target on the position) or none that can be used: the
  // camera keeps the axes it had.
  if (!finite(forward) || (forward.x == 0.0f && forward.y == 0.0f && forward.z == 0.0f)) return;

  // The world Y axis minus its component along forward.
  Vector3 up;
  up.x = static_cast<float>(-static_cast<double>(forward.y) * forward.x);
  up.y = static_cast<float>(1.0 - static_cast<double>(forward.y) * forward.y);
  up.z = static_cast<float>(-static_cast<double>(forward.y) * forward.z);
  const float length = static_cast<float>(std::sqrt(static_cast<double>(up.x) * up.x +
                                                    static_cast<double>(up.y) * up.y +
                                                    static_cast<double>(up.z) * up.z));
  if (length >= FLT_MIN && std::isfinite(length)) {
    up.x = up.x / length;
    up.y = up.y / length;
    up.z = up.z / length;
  } else if (forward.y < 0.0f) {
    // Looking straight down: up is the world's +Z.
    up = {0.0f, 0.0f, 1.0f};
  } else {
    // Looking straight up: up is the world's -Z.
    up = {0.0f, 0.0f, -1.0f};
  }

  Vector3 right;
  right.x = static_cast<float>(static_cast<double>(forward.z) * up.y -
                               static_cast<double>(forward.y) * up.z);
  right.y = static_cast<float>(static_cast<double>(forward.x) * up.z -
                               static_cast<double>(forward.z) * up.x);
  right.z = static_cast<float>(static_cast<double>(forward.y) * up.x -
                               static_cast<double>(forward.x) * up.y);

  camera.forward = forward;
  camera.up = up;
  camera.right = right;
}

void toCamera(ScenePoint& point, ProjectionCentre centre) {
  if (currentCamera == nullptr) return;
  camera_view::viewAndProject(point, camera_view::ViewAxes(*currentCamera), centre.x, centre.y);
}

void toCameraEach(ScenePoint* points, size_t count, ProjectionCentre centre) {
  if (currentCamera == nullptr) return;
  const Camera& camera = *currentCamera;
  simd::kernels().viewAndProject(points, count,
                                 {camera.position->world, camera.right, camera.up, camera.forward},
                                 centre.x, centre.y);
}

void project(ScenePoint& point, ProjectionCentre centre) {
  camera_view::projectAbout(point, centre.x, centre.y);
}

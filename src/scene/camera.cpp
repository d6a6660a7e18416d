// The camera's axes, the camera transform and the perspective projection.
#include "scene/camera.h"

#include <cfloat>
#include <cmath>

#include "display/video.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

Camera* currentCamera = nullptr;

namespace {

constexpr double kProjectionScale = 256.0f;

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The screen offset of one projected coordinate: the quotient times 256,
// truncated toward zero, of which the low 16 bits are used. A value that is
// NaN or beyond the 32-bit range gets 0x8000, which puts the point far off the
// screen whichever way it is added to or subtracted from the centre.
uint16_t screenOffset(double quotient) {
  const double scaled = quotient * kProjectionScale;
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0x8000;
  return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled)));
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

void toCamera(ScenePoint& point) {
  if (currentCamera == nullptr) return;
  const Camera& camera = *currentCamera;
  const Vector3& eye = camera.position->world;
  const double dx = point.world.x - eye.x;
  const double dy = point.world.y - eye.y;
  const double dz = point.world.z - eye.z;
  const Vector3& r = camera.right;
  const Vector3& u = camera.up;
  const Vector3& f = camera.forward;
  point.view.x = static_cast<float>(r.x * dx + r.y * dy + r.z * dz);
  point.view.y = static_cast<float>(u.x * dx + u.y * dy + u.z * dz);
  point.view.z = static_cast<float>(f.x * dx + f.y * dy + f.z * dz);
  project(point);
}

void project(ScenePoint& point) {
  // At or behind the eye: no screen position this frame.
  if (!(point.view.z > 0.0f)) return;
  const double z = point.view.z;
  const uint16_t offsetX = screenOffset(point.view.x / z);
  const uint16_t offsetY = screenOffset(point.view.y / z);
  point.screenX = static_cast<int16_t>(static_cast<uint16_t>(ScreenCentreX + offsetX));
  point.screenY = static_cast<int16_t>(static_cast<uint16_t>(ScreenCentreY - offsetY));
}

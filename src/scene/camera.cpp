// The camera's axes, the camera transform and the perspective projection.
#include "scene/camera.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The camera's right and up axes in pairs of doubles, so that the view x and y
// of a point are formed side by side, each sum in the order the single
// expression adds it; the forward axis is used alone.
struct ViewAxes {
  Vector3 eye;
#if defined(__SSE2__)
  __m128d rightUpX, rightUpY, rightUpZ;
#else
  Vector3 right, up;
#endif
  double forwardX, forwardY, forwardZ;

  explicit ViewAxes(const Camera& camera)
      : eye(camera.position->world),
#if defined(__SSE2__)
        rightUpX(_mm_set_pd(camera.up.x, camera.right.x)),
        rightUpY(_mm_set_pd(camera.up.y, camera.right.y)),
        rightUpZ(_mm_set_pd(camera.up.z, camera.right.z)),
#else
        right(camera.right),
        up(camera.up),
#endif
        forwardX(camera.forward.x),
        forwardY(camera.forward.y),
        forwardZ(camera.forward.z) {
  }
};

// The screen position from the view coordinates, for a point in front of the
// eye, with the centre of the screen given.
inline void projectAbout(ScenePoint& point, int16_t centreX, int16_t centreY) {
  // At or behind the eye: no screen position this frame.
  if (!(point.view.z > 0.0f)) return;
  const double z = point.view.z;
  const uint16_t offsetX = screenOffset(point.view.x / z);
  const uint16_t offsetY = screenOffset(point.view.y / z);
  point.screenX = static_cast<int16_t>(static_cast<uint16_t>(centreX + offsetX));
  point.screenY = static_cast<int16_t>(static_cast<uint16_t>(centreY - offsetY));
}

inline void viewAndProject(ScenePoint& point, const ViewAxes& axes, int16_t centreX,
                           int16_t centreY) {
  const double dx = point.world.x - axes.eye.x;
  const double dy = point.world.y - axes.eye.y;
  const double dz = point.world.z - axes.eye.z;
#if defined(__SSE2__)
  const __m128 rightUp =
      _mm_cvtpd_ps(_mm_add_pd(_mm_add_pd(_mm_mul_pd(axes.rightUpX, _mm_set1_pd(dx)),
                                         _mm_mul_pd(axes.rightUpY, _mm_set1_pd(dy))),
                              _mm_mul_pd(axes.rightUpZ, _mm_set1_pd(dz))));
  point.view.x = _mm_cvtss_f32(rightUp);
  point.view.y = _mm_cvtss_f32(_mm_shuffle_ps(rightUp, rightUp, 1));
  point.view.z = static_cast<float>(axes.forwardX * dx + axes.forwardY * dy + axes.forwardZ * dz);
  // projectAbout with both quotients side by side.
  if (!(point.view.z > 0.0f)) return;
  const __m128d scaled = _mm_mul_pd(_mm_div_pd(_mm_cvtps_pd(rightUp), _mm_set1_pd(point.view.z)),
                                    _mm_set1_pd(kProjectionScale));
  const int inRange = _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(scaled, _mm_set1_pd(-2147483649.0)),
                                                 _mm_cmplt_pd(scaled, _mm_set1_pd(2147483648.0))));
  const __m128i whole = _mm_cvttpd_epi32(scaled);
  const auto offsetX =
      static_cast<uint16_t>((inRange & 1) != 0 ? _mm_cvtsi128_si32(whole) : 0x8000);
  const auto offsetY = static_cast<uint16_t>(
      (inRange & 2) != 0 ? _mm_cvtsi128_si32(_mm_shuffle_epi32(whole, 1)) : 0x8000);
  point.screenX = static_cast<int16_t>(static_cast<uint16_t>(centreX + offsetX));
  point.screenY = static_cast<int16_t>(static_cast<uint16_t>(centreY - offsetY));
#else
  const Vector3& r = axes.right;
  const Vector3& u = axes.up;
  point.view.x = static_cast<float>(r.x * dx + r.y * dy + r.z * dz);
  point.view.y = static_cast<float>(u.x * dx + u.y * dy + u.z * dz);
  point.view.z = static_cast<float>(axes.forwardX * dx + axes.forwardY * dy + axes.forwardZ * dz);
  projectAbout(point, centreX, centreY);
#endif
}

}  // namespace

void toCamera(ScenePoint& point) {
  if (currentCamera == nullptr) return;
  viewAndProject(point, ViewAxes(*currentCamera), Display.ScreenCentreX, Display.ScreenCentreY);
}

void toCameraEach(ScenePoint* const* points, size_t count) {
  if (currentCamera == nullptr) return;
  const ViewAxes axes(*currentCamera);
  const int16_t centreX = Display.ScreenCentreX;
  const int16_t centreY = Display.ScreenCentreY;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(points[i + kAhead], 1);
    viewAndProject(*points[i], axes, centreX, centreY);
  }
}

void project(ScenePoint& point) {
  projectAbout(point, Display.ScreenCentreX, Display.ScreenCentreY);
}

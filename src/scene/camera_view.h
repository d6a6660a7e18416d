// The camera transform and projection of one point, inline for the loops
// that transform many points: the camera's right and up axes in pairs of
// doubles, so that the view x and y of a point are formed side by side, each
// sum in the order the single expression adds it; the forward axis alone.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>

#include "scene/camera.h"
#include "scene/scene_point.h"

namespace camera_view {

constexpr double kProjectionScale = 256.0f;

// The screen offset of one projected coordinate: the quotient times 256,
// truncated toward zero, of which the low 16 bits are used. A value that is
// NaN or beyond the 32-bit range gets 0x8000, which puts the point far off the
// screen whichever way it is added to or subtracted from the centre.
inline uint16_t screenOffset(double quotient) {
  const double scaled = quotient * kProjectionScale;
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0x8000;
  return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled)));
}

// The camera's position and axes as the transform reads them.
struct ViewAxes {
  Vector3 eye;
#if defined(__SSE2__)
  __m128d rightUpX, rightUpY, rightUpZ;
#else
  Vector3 right, up;
#endif
  double forwardX, forwardY, forwardZ;

  ViewAxes(const Vector3& position, const Vector3& right, const Vector3& up, const Vector3& forward)
      : eye(position),
#if defined(__SSE2__)
        rightUpX(_mm_set_pd(up.x, right.x)),
        rightUpY(_mm_set_pd(up.y, right.y)),
        rightUpZ(_mm_set_pd(up.z, right.z)),
#else
        right(right),
        up(up),
#endif
        forwardX(forward.x),
        forwardY(forward.y),
        forwardZ(forward.z) {
  }
  explicit ViewAxes(const Camera& camera)
      : ViewAxes(camera.position->world, camera.right, camera.up, camera.forward) {}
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

}  // namespace camera_view

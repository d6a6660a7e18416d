// The three turns of rotateXYZBy on one local position, inline for the loops
// that turn many points. The block's sines and cosines are held in pairs of
// doubles: each pair of products is formed and summed lane by lane exactly as
// the single expressions are (a - b is a + -b, and the products of two floats
// are exact in double), so the coordinates are the same to the bit.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scene/local_frame.h"
#include "scene/vector3.h"

struct TurnPairs {
#if defined(__SSE2__)
  __m128d cosZSinZ, minusSinZCosZ;  // for x, for y
  __m128d cosXSinX, minusSinXCosX;  // for the y turned about Z, for z
  __m128d sinYCosY, cosYMinusSinY;  // for the z turned about X, for the x turned about Z

  explicit TurnPairs(const RotationBlock& b)
      : cosZSinZ(_mm_set_pd(b.sinZ, b.cosZ)),
        minusSinZCosZ(_mm_set_pd(b.cosZ, -static_cast<double>(b.sinZ))),
        cosXSinX(_mm_set_pd(b.sinX, b.cosX)),
        minusSinXCosX(_mm_set_pd(b.cosX, -static_cast<double>(b.sinX))),
        sinYCosY(_mm_set_pd(b.cosY, b.sinY)),
        cosYMinusSinY(_mm_set_pd(-static_cast<double>(b.sinY), b.cosY)) {}
#else
  RotationBlock block;
  explicit TurnPairs(const RotationBlock& b) : block(b) {}
#endif
};

// local turned about Z, then X, then Y.
inline void turnXYZ(Vector3& local, const TurnPairs& pairs) {
#if defined(__SSE2__)
  const __m128d x = _mm_set1_pd(local.x);
  const __m128d y = _mm_set1_pd(local.y);
  const __m128d z = _mm_set1_pd(local.z);
  // About Z: (t1, t2) = (x cos - y sin, x sin + y cos), each rounded to float.
  const __m128d aboutZ = _mm_cvtps_pd(
      _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(x, pairs.cosZSinZ), _mm_mul_pd(y, pairs.minusSinZCosZ))));
  const __m128d t1 = _mm_unpacklo_pd(aboutZ, aboutZ);
  const __m128d t2 = _mm_unpackhi_pd(aboutZ, aboutZ);
  // About X: (y, z) = (t2 cos - z sin, t2 sin + z cos).
  const __m128 aboutX =
      _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(t2, pairs.cosXSinX), _mm_mul_pd(z, pairs.minusSinXCosX)));
  const float newY = _mm_cvtss_f32(aboutX);
  const __m128d z1 = _mm_set1_pd(_mm_cvtss_f32(_mm_shuffle_ps(aboutX, aboutX, 1)));
  // About Y: (x, z) = (z1 sin + t1 cos, z1 cos - t1 sin).
  const __m128 aboutY =
      _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(z1, pairs.sinYCosY), _mm_mul_pd(t1, pairs.cosYMinusSinY)));
  local.x = _mm_cvtss_f32(aboutY);
  local.y = newY;
  local.z = _mm_cvtss_f32(_mm_shuffle_ps(aboutY, aboutY, 1));
#else
  const RotationBlock& block = pairs.block;
  const double sX = block.sinX, cX = block.cosX;
  const double sY = block.sinY, cY = block.cosY;
  const double sZ = block.sinZ, cZ = block.cosZ;
  const double x = local.x;
  const double y = local.y;
  const double z = local.z;
  // About Z.
  const double t1 = static_cast<float>(x * cZ - y * sZ);
  const double t2 = static_cast<float>(x * sZ + y * cZ);
  // About X.
  local.y = static_cast<float>(t2 * cX - z * sX);
  local.z = static_cast<float>(z * cX + t2 * sX);
  // About Y, from the z just turned about X.
  const double z1 = local.z;
  local.x = static_cast<float>(z1 * sY + t1 * cY);
  local.z = static_cast<float>(z1 * cY - t1 * sY);
#endif
}

// world = local + pivot, component by component.
inline void placeAbout(Vector3& world, const Vector3& local, const Vector3& pivot) {
  world.x = local.x + pivot.x;
  world.y = local.y + pivot.y;
  world.z = local.z + pivot.z;
}

// Moving and turning a point about the pivot copied into its origin field.
// Every new coordinate is formed in double and stored as a 32-bit float.
#include "scene/local_frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

// About X: +Y turns towards +Z.
void turnX(ScenePoint& point, double s, double c) {
  const double y = point.local.y;
  const double z = point.local.z;
  point.local.y = static_cast<float>(y * c - z * s);
  point.local.z = static_cast<float>(y * s + z * c);
  updateWorld(point);
}

// About Y: +Z turns towards +X.
void turnY(ScenePoint& point, double s, double c) {
  const double x = point.local.x;
  const double z = point.local.z;
  point.local.x = static_cast<float>(x * c + z * s);
  point.local.z = static_cast<float>(z * c - x * s);
  updateWorld(point);
}

// About Z: +X turns towards +Y.
void turnZ(ScenePoint& point, double s, double c) {
  const double x = point.local.x;
  const double y = point.local.y;
  point.local.x = static_cast<float>(x * c - y * s);
  point.local.y = static_cast<float>(x * s + y * c);
  updateWorld(point);
}

int16_t reduce(int16_t angle) { return static_cast<int16_t>(angle % 360); }

}  // namespace

void updateWorld(ScenePoint& point) {
  point.world.x = point.local.x + point.origin.x;
  point.world.y = point.local.y + point.origin.y;
  point.world.z = point.local.z + point.origin.z;
}

void attach(ScenePoint& point, const ScenePoint& pivot) {
  point.origin = pivot.world;
  updateWorld(point);
}

void rebase(ScenePoint& point, const ScenePoint& pivot) {
  point.origin = pivot.world;
  point.local.x = point.world.x - point.origin.x;
  point.local.y = point.world.y - point.origin.y;
  point.local.z = point.world.z - point.origin.z;
}

void translate(ScenePoint& point, float dx, float dy, float dz) {
  point.local.x = point.local.x + dx;
  point.local.y = point.local.y + dy;
  point.local.z = point.local.z + dz;
  updateWorld(point);
}

void rotateX(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnX(point, sinDeg(a), cosDeg(a));
}

void rotateY(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnY(point, sinDeg(a), cosDeg(a));
}

void rotateZ(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnZ(point, sinDeg(a), cosDeg(a));
}

void rotateXBy(ScenePoint& point, const RotationBlock& block) {
  turnX(point, block.sinX, block.cosX);
}

void rotateYBy(ScenePoint& point, const RotationBlock& block) {
  turnY(point, block.sinY, block.cosY);
}

void rotateZBy(ScenePoint& point, const RotationBlock& block) {
  turnZ(point, block.sinZ, block.cosZ);
}

namespace {

// The three turns of rotateXYZBy with the block's sines and cosines held in
// pairs of doubles. Each pair of products is formed and summed lane by lane
// exactly as the single expressions are (a - b is a + -b, and the products of
// two floats are exact in double), so the coordinates are the same to the bit.
struct BlockPairs {
#if defined(__SSE2__)
  __m128d cosZSinZ, minusSinZCosZ;  // for x, for y
  __m128d cosXSinX, minusSinXCosX;  // for the y turned about Z, for z
  __m128d sinYCosY, cosYMinusSinY;  // for the z turned about X, for the x turned about Z

  explicit BlockPairs(const RotationBlock& b)
      : cosZSinZ(_mm_set_pd(b.sinZ, b.cosZ)),
        minusSinZCosZ(_mm_set_pd(b.cosZ, -static_cast<double>(b.sinZ))),
        cosXSinX(_mm_set_pd(b.sinX, b.cosX)),
        minusSinXCosX(_mm_set_pd(b.cosX, -static_cast<double>(b.sinX))),
        sinYCosY(_mm_set_pd(b.cosY, b.sinY)),
        cosYMinusSinY(_mm_set_pd(-static_cast<double>(b.sinY), b.cosY)) {}
#else
  RotationBlock block;
  explicit BlockPairs(const RotationBlock& b) : block(b) {}
#endif
};

inline void turnXYZ(ScenePoint& point, const BlockPairs& pairs) {
#if defined(__SSE2__)
  const __m128d x = _mm_set1_pd(point.local.x);
  const __m128d y = _mm_set1_pd(point.local.y);
  const __m128d z = _mm_set1_pd(point.local.z);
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
  point.local.x = _mm_cvtss_f32(aboutY);
  point.local.y = newY;
  point.local.z = _mm_cvtss_f32(_mm_shuffle_ps(aboutY, aboutY, 1));
#else
  const RotationBlock& block = pairs.block;
  const double sX = block.sinX, cX = block.cosX;
  const double sY = block.sinY, cY = block.cosY;
  const double sZ = block.sinZ, cZ = block.cosZ;
  const double x = point.local.x;
  const double y = point.local.y;
  const double z = point.local.z;
  // About Z.
  const double t1 = static_cast<float>(x * cZ - y * sZ);
  const double t2 = static_cast<float>(x * sZ + y * cZ);
  // About X.
  point.local.y = static_cast<float>(t2 * cX - z * sX);
  point.local.z = static_cast<float>(z * cX + t2 * sX);
  // About Y, from the z just turned about X.
  const double z1 = point.local.z;
  point.local.x = static_cast<float>(z1 * sY + t1 * cY);
  point.local.z = static_cast<float>(z1 * cY - t1 * sY);
#endif
  updateWorld(point);
}

}  // namespace

void rotateXYZBy(ScenePoint& point, const RotationBlock& block) {
  turnXYZ(point, BlockPairs(block));
}

void rotateEachXYZBy(ScenePoint* const* points, size_t count, const RotationBlock& block) {
  const BlockPairs pairs(block);
  // The points of an object lie mostly one after another in memory; asking for
  // those a little ahead keeps the loads overlapping where they do not.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(points[i + kAhead], 1);
    turnXYZ(*points[i], pairs);
  }
}

// Lambert lighting from the scene's point lights, and the face drawing
// operations that light a face and hand it to its rasteriser.
#include "render/lighting.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/video.h"
#include "render/rasterisers.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/scene.h"
#include "scene/scene_point.h"

namespace {

constexpr double kColourScale = 255.0;  // intensity to colour value or shade
constexpr double kLevelScale = 31.0;    // intensity to texture light level
constexpr int32_t kFullTextureLevel = 31;
constexpr int16_t kModeGouraudFaceNormal = 6;
constexpr int16_t kModeTextureLit = 9;

// An intensity of 0.2 to 1.0 times a scale, truncated toward zero.
int32_t scaled(float intensity, double scale) {
  return static_cast<int32_t>(static_cast<double>(intensity) * scale);
}

}  // namespace

namespace {

// The sum of lambertSum for a position and a normal, without a call per light:
// the unit vector to each light is formed as difference and normaliseScratch
// form it, and its dot product with the normal as dot forms it.
inline float lambert(const Vector3& position, const Vector3& normal) {
  float sum = 0.0f;
  if (currentScene != nullptr) {
    for (const ScenePoint* light : currentScene->lights) {
      float x = light->world.x - position.x;
      float y = light->world.y - position.y;
      float z = light->world.z - position.z;
      const double dx = x, dy = y, dz = z;
      const float length = static_cast<float>(std::sqrt(dy * dy + dx * dx + dz * dz));
      // A light exactly at the position leaves a zero vector, which adds
      // nothing below.
      if (length != 0.0f) {
        x = x / length;
        y = y / length;
        z = z / length;
      }
      const float t =
          static_cast<float>(static_cast<double>(normal.y) * y + static_cast<double>(normal.x) * x +
                             static_cast<double>(normal.z) * z);
      // A light behind the surface (or a direction that is not a number) adds
      // nothing.
      if (t > 0.0f) sum = sum + t;
    }
  }
  sum = AmbientLight + sum;
  // Several lights saturate instead of adding beyond full brightness.
  if (sum > 1.0f) sum = 1.0f;
  return sum;
}

#if defined(__SSE2__)
// The Lambert sums of three positions with their normals side by side, each
// lane formed exactly as lambert forms it (the double steps two lanes at a
// time), scaled to colour values.
void colourValues(const Vector3* const (&position)[3], const Vector3* const (&normal)[3],
                  int32_t (&value)[3]) {
  const auto lanes = [](const Vector3* const(&v)[3], float Vector3::*axis) {
    return _mm_setr_ps(v[0]->*axis, v[1]->*axis, v[2]->*axis, v[2]->*axis);
  };
  const __m128 px = lanes(position, &Vector3::x);
  const __m128 py = lanes(position, &Vector3::y);
  const __m128 pz = lanes(position, &Vector3::z);
  const __m128 nx = lanes(normal, &Vector3::x);
  const __m128 ny = lanes(normal, &Vector3::y);
  const __m128 nz = lanes(normal, &Vector3::z);
  const __m128 zero = _mm_setzero_ps();
  // The low and the high two lanes in double.
  const auto low = [](__m128 v) { return _mm_cvtps_pd(v); };
  const auto high = [](__m128 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); };
  const auto floats = [](__m128d lowPair, __m128d highPair) {
    return _mm_movelh_ps(_mm_cvtpd_ps(lowPair), _mm_cvtpd_ps(highPair));
  };
  const auto select = [](__m128 mask, __m128 whenSet, __m128 otherwise) {
    return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
  };
  // y*y + x*x + z*z and y*ny + x*nx + z*nz, in that order.
  const auto sumOfProducts = [](__m128d x, __m128d y, __m128d z, __m128d u, __m128d v, __m128d w) {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(v, y), _mm_mul_pd(u, x)), _mm_mul_pd(w, z));
  };
  __m128 sum = zero;
  if (currentScene != nullptr) {
    for (const ScenePoint* light : currentScene->lights) {
      __m128 x = _mm_sub_ps(_mm_set1_ps(light->world.x), px);
      __m128 y = _mm_sub_ps(_mm_set1_ps(light->world.y), py);
      __m128 z = _mm_sub_ps(_mm_set1_ps(light->world.z), pz);
      const __m128 length =
          floats(_mm_sqrt_pd(sumOfProducts(low(x), low(y), low(z), low(x), low(y), low(z))),
                 _mm_sqrt_pd(sumOfProducts(high(x), high(y), high(z), high(x), high(y), high(z))));
      const __m128 divide = _mm_cmpneq_ps(length, zero);
      x = select(divide, _mm_div_ps(x, length), x);
      y = select(divide, _mm_div_ps(y, length), y);
      z = select(divide, _mm_div_ps(z, length), z);
      const __m128 t =
          floats(sumOfProducts(low(x), low(y), low(z), low(nx), low(ny), low(nz)),
                 sumOfProducts(high(x), high(y), high(z), high(nx), high(ny), high(nz)));
      // Adding 0 leaves a sum of positive terms as it is.
      sum = _mm_add_ps(sum, _mm_and_ps(_mm_cmpgt_ps(t, zero), t));
    }
  }
  sum = _mm_add_ps(_mm_set1_ps(AmbientLight), sum);
  const __m128 one = _mm_set1_ps(1.0f);
  sum = select(_mm_cmpgt_ps(sum, one), one, sum);
  const __m128d scale = _mm_set1_pd(kColourScale);
  const __m128i lowValues = _mm_cvttpd_epi32(_mm_mul_pd(low(sum), scale));
  const __m128i highValues = _mm_cvttpd_epi32(_mm_mul_pd(high(sum), scale));
  value[0] = _mm_cvtsi128_si32(lowValues);
  value[1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(lowValues, 1));
  value[2] = _mm_cvtsi128_si32(highValues);
}
#else
void colourValues(const Vector3* const (&position)[3], const Vector3* const (&normal)[3],
                  int32_t (&value)[3]) {
  for (int i = 0; i < 3; ++i) value[i] = scaled(lambert(*position[i], *normal[i]), kColourScale);
}
#endif

}  // namespace

float lambertSum(const ScenePoint& position, const ScenePoint& normal) {
  return lambert(position.world, normal.world);
}

void drawWireframe(Face& face) {
  drawLine(*face.vertexA, *face.vertexB);
  drawLine(*face.vertexB, *face.vertexC);
  drawLine(*face.vertexC, *face.vertexA);
}

int16_t flatColourOf(const Face& face) {
  // The light direction is taken at corner A.
  const float s = lambert(face.vertexA->world, face.normalPoint->world);
  return static_cast<int16_t>(scaled(s, kColourScale));
}

void gouraudShadesOf(const Face& face, int16_t (&shades)[3]) {
  const ScenePoint* const corners[3] = {face.vertexA, face.vertexB, face.vertexC};
  const Vector3* positions[3];
  const Vector3* normals[3];
  for (int i = 0; i < 3; ++i) {
    // Mode 6 lights every corner with the face normal; the others use the
    // vertex normal (the face normal for a corner that has none).
    const ScenePoint* normal =
        face.shadingMode == kModeGouraudFaceNormal || corners[i]->normalPoint == nullptr
            ? face.normalPoint
            : corners[i]->normalPoint;
    positions[i] = &corners[i]->world;
    normals[i] = &normal->world;
  }
  int32_t values[3];
  colourValues(positions, normals, values);
  for (int i = 0; i < 3; ++i) shades[i] = static_cast<int16_t>(values[i]);
}

int32_t textureLevelOf(const Face& face) {
  if (face.shadingMode != kModeTextureLit) return kFullTextureLevel;
  return scaled(lambert(face.vertexA->world, face.normalPoint->world), kLevelScale);
}

void vertexShades(ScenePoint* const* vertices, size_t count) {
  // Three at a time, as the corners of a face are lit.
  ScenePoint* lit[3];
  size_t gathered = 0;
  const auto light = [&] {
    const Vector3* positions[3];
    const Vector3* normals[3];
    for (size_t i = 0; i < 3; ++i) {
      const ScenePoint* vertex = lit[std::min(i, gathered - 1)];
      positions[i] = &vertex->world;
      normals[i] = &vertex->normalPoint->world;
    }
    int32_t values[3];
    colourValues(positions, normals, values);
    for (size_t i = 0; i < gathered; ++i) lit[i]->shade = static_cast<int16_t>(values[i]);
    gathered = 0;
  };
  for (size_t v = 0; v < count; ++v) {
    if (vertices[v]->normalPoint == nullptr) continue;
    lit[gathered++] = vertices[v];
    if (gathered == 3) light();
  }
  if (gathered > 0) light();
}

void drawFlat(Face& face) { fillFlatTriangle(face, flatColourOf(face)); }

void drawGouraud(Face& face) {
  int16_t shades[3];
  gouraudShadesOf(face, shades);
  face.vertexA->shade = shades[0];
  face.vertexB->shade = shades[1];
  face.vertexC->shade = shades[2];
  fillGouraudTriangle(face);
}

void drawTextured(Face& face) {
  // A face without a texture is shaded as Gouraud with the palette in force;
  // it never reaches a texture rasteriser.
  if (face.texture == nullptr) {
    drawGouraud(face);
    return;
  }
  const int32_t level = textureLevelOf(face);
  if (TexturedTriangleRoutine != nullptr) TexturedTriangleRoutine(face, *face.texture, level);
}

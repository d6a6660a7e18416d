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
#include "render/shading_modes.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/lambert.h"
#include "scene/mesh_object.h"
#include "scene/normal_point.h"
#include "scene/scene.h"
#include "scene/scene_point.h"

namespace {

// An intensity of 0.2 to 1.0 times a scale, truncated toward zero.
int32_t scaled(float intensity, double scale) { return scaledIntensity(intensity, scale); }

}  // namespace

namespace {

// The sum of lambertSum for a position and a normal, without a call per light.
inline float lambert(const Vector3& position, const Vector3& normal) {
  if (currentScene == nullptr)
    return lambertOf(position, normal, 0, [](size_t) { return Vector3{}; });
  const std::vector<ScenePoint*>& lights = currentScene->lights;
  return lambertOf(position, normal, lights.size(), [&](size_t i) { return lights[i]->world; });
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

float lambertSum(const ScenePoint& position, const NormalPoint& normal) {
  return lambert(position.world, normal.world);
}

void drawWireframe(const MeshObject& object, const Face& face) {
  const ScenePoint* v = object.vertices.data();
  drawLine(v[face.vertexA], v[face.vertexB]);
  drawLine(v[face.vertexB], v[face.vertexC]);
  drawLine(v[face.vertexC], v[face.vertexA]);
}

int16_t flatColourOf(const MeshObject& object, const Face& face) {
  return flatColourAt(object.vertices[face.vertexA].world, face);
}

int16_t flatColourAt(const Vector3& corner, const Face& face) {
  // The light direction is taken at corner A.
  const float s = lambert(corner, face.normalPoint.world);
  return static_cast<int16_t>(scaled(s, kColourScale));
}

void gouraudShadesOf(const MeshObject& object, const Face& face, int16_t (&shades)[3]) {
  const ScenePoint* v = object.vertices.data();
  const ScenePoint* const corners[3] = {&v[face.vertexA], &v[face.vertexB], &v[face.vertexC]};
  const Vector3* positions[3];
  const Vector3* normals[3];
  for (int i = 0; i < 3; ++i) {
    // Mode 6 lights every corner with the face normal; the others use the
    // vertex normal (the face normal for a corner that has none).
    const NormalPoint* normal =
        face.shadingMode == kModeGouraudFaceNormal ? nullptr : vertexNormalOf(object, *corners[i]);
    if (normal == nullptr) normal = &face.normalPoint;
    positions[i] = &corners[i]->world;
    normals[i] = &normal->world;
  }
  int32_t values[3];
  colourValues(positions, normals, values);
  for (int i = 0; i < 3; ++i) shades[i] = static_cast<int16_t>(values[i]);
}

int32_t textureLevelOf(const MeshObject& object, const Face& face) {
  return textureLevelAt(object.vertices[face.vertexA].world, face);
}

int32_t textureLevelAt(const Vector3& corner, const Face& face) {
  if (face.shadingMode != kModeTextureLit) return kFullTextureLevel;
  return scaled(lambert(corner, face.normalPoint.world), kLevelScale);
}

void drawFlat(const MeshObject& object, const Face& face) {
  fillFlatTriangle(object, face, flatColourOf(object, face));
}

void drawGouraud(MeshObject& object, const Face& face) {
  int16_t shades[3];
  gouraudShadesOf(object, face, shades);
  object.vertices[face.vertexA].shade = shades[0];
  object.vertices[face.vertexB].shade = shades[1];
  object.vertices[face.vertexC].shade = shades[2];
  fillGouraudTriangle(object, face);
}

void drawTextured(MeshObject& object, const Face& face) {
  // A face without a texture is shaded as Gouraud with the palette in force;
  // it never reaches a texture rasteriser.
  if (face.texture == nullptr) {
    drawGouraud(object, face);
    return;
  }
  const int32_t level = textureLevelOf(object, face);
  if (TexturedTriangleRoutine != nullptr) {
    TexturedTriangleRoutine(object, face, *face.texture, level);
  }
}

// Lambert lighting from the scene's point lights, and the face drawing
// operations that light a face and hand it to its rasteriser.
#include "render/lighting.h"

#include <cmath>

#include "display/video.h"
#include "render/face.h"
#include "render/rasterisers.h"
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

}  // namespace

float lambertSum(const ScenePoint& position, const ScenePoint& normal) {
  return lambert(position.world, normal.world);
}

void drawWireframe(Face& face) {
  drawLine(*face.vertexA, *face.vertexB);
  drawLine(*face.vertexB, *face.vertexC);
  drawLine(*face.vertexC, *face.vertexA);
}

void drawFlat(Face& face) {
  // The light direction is taken at corner A.
  const float s = lambert(face.vertexA->world, face.normalPoint->world);
  fillFlatTriangle(face, static_cast<int16_t>(scaled(s, kColourScale)));
}

void drawGouraud(Face& face) {
  ScenePoint* corners[3] = {face.vertexA, face.vertexB, face.vertexC};
  for (ScenePoint* corner : corners) {
    // Mode 6 lights every corner with the face normal; the others use the
    // vertex normal (the face normal for a corner that has none).
    const ScenePoint* normal =
        face.shadingMode == kModeGouraudFaceNormal || corner->normalPoint == nullptr
            ? face.normalPoint
            : corner->normalPoint;
    corner->shade =
        static_cast<int16_t>(scaled(lambert(corner->world, normal->world), kColourScale));
  }
  fillGouraudTriangle(face);
}

void drawTextured(Face& face) {
  // A face without a texture is shaded as Gouraud with the palette in force;
  // it never reaches a texture rasteriser.
  if (face.texture == nullptr) {
    drawGouraud(face);
    return;
  }
  int32_t level = kFullTextureLevel;
  if (face.shadingMode == kModeTextureLit) {
    level = scaled(lambert(face.vertexA->world, face.normalPoint->world), kLevelScale);
  }
  if (TexturedTriangleRoutine != nullptr) TexturedTriangleRoutine(face, *face.texture, level);
}

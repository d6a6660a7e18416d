// Lambert lighting from the scene's point lights, and the face drawing
// operations that light a face and hand it to its rasteriser.
#include "render/lighting.h"

#include "display/video.h"
#include "render/face.h"
#include "render/rasterisers.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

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

float lambertSum(const ScenePoint& position, const ScenePoint& normal) {
  float sum = 0.0f;
  if (currentScene != nullptr) {
    for (const ScenePoint* light : currentScene->lights) {
      // The unit vector from the position to the light. A light exactly at the
      // position leaves a zero vector, which adds nothing below.
      difference(*light, position);
      normaliseScratch();
      const float t = static_cast<float>(dot(normal, *scratchPoint));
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

void drawWireframe(Face& face) {
  drawLine(*face.vertexA, *face.vertexB);
  drawLine(*face.vertexB, *face.vertexC);
  drawLine(*face.vertexC, *face.vertexA);
}

void drawFlat(Face& face) {
  // The light direction is taken at corner A.
  const float s = lambertSum(*face.vertexA, *face.normalPoint);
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
    corner->shade = static_cast<int16_t>(scaled(lambertSum(*corner, *normal), kColourScale));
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
    level = scaled(lambertSum(*face.vertexA, *face.normalPoint), kLevelScale);
  }
  if (TexturedTriangleRoutine != nullptr) TexturedTriangleRoutine(face, *face.texture, level);
}

// The Lambert sum of one point: the ambient term and, for each point light in
// front of the surface, the cosine between the normal and the unit vector to
// the light, saturated at full brightness.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "scene/vector3.h"

constexpr float AmbientLight = 0.2f;

// lightAt(i) gives the world position of light i of lightCount. The unit
// vector to each light is formed as difference and normaliseScratch form it,
// and its dot product with the normal as dot forms it.
template <typename LightAt>
inline float lambertOf(const Vector3& position, const Vector3& normal, size_t lightCount,
                       LightAt lightAt) {
  float sum = 0.0f;
  for (size_t i = 0; i < lightCount; ++i) {
    const Vector3 light = lightAt(i);
    float x = light.x - position.x;
    float y = light.y - position.y;
    float z = light.z - position.z;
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
  sum = AmbientLight + sum;
  // Several lights saturate instead of adding beyond full brightness.
  if (sum > 1.0f) sum = 1.0f;
  return sum;
}

// An intensity times a scale (255 for a colour value or shade, 31 for a
// texture's light level), truncated toward zero.
inline int32_t scaledIntensity(float intensity, double scale) {
  return static_cast<int32_t>(static_cast<double>(intensity) * scale);
}

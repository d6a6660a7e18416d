// The record of every position: world, camera-space, local and pivot
// coordinates, the projected screen position and per-vertex shading data.
#pragma once

#include <cstdint>

#include "scene/vector3.h"

struct ScenePoint {
  Vector3 world;
  Vector3 view;
  Vector3 local;
  Vector3 origin;
  int16_t screenX;
  int16_t screenY;
  int16_t normalCount;
  int16_t shade;  // beside the other 16-bit fields, so that nothing is padding
  int32_t texU;   // 16.16 fixed point, 65536 is 1.0
  int32_t texV;
  Vector3 normal;
  ScenePoint* normalPoint;  // not owned
};

// The constructor: a new point placed at (x, y, z) with no normal point.
ScenePoint* newScenePoint(float x, float y, float z);
// The constructor without coordinates: storage only, placed later by its owner.
ScenePoint* newScenePoint();

// world and local become (x, y, z), origin and normal (0, 0, 0), normalCount 0.
void place(ScenePoint& point, float x, float y, float z);

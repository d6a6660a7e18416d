// An eye point and a target point with three unit axes derived from them, the
// camera transform and the perspective projection.
#pragma once

#include <cstddef>

#include "scene/projection_centre.h"
#include "scene/vector3.h"

struct ScenePoint;

struct Camera {
  ScenePoint* target;
  ScenePoint* position;
  Vector3 forward;
  Vector3 up;
  Vector3 right;
};

extern Camera* currentCamera;

// The constructor: position first, then target; computes the axes.
Camera* newCamera(float px, float py, float pz, float tx, float ty, float tz);
void computeAxes(Camera& camera);
// world -> view through currentCamera, then project about the centre.
void toCamera(ScenePoint& point, ProjectionCentre centre);
// toCamera on each of the points in turn.
void toCameraEach(ScenePoint* points, size_t count, ProjectionCentre centre);
// view -> screenX, screenY (scale 256, about the centre) when view.z > 0.
void project(ScenePoint& point, ProjectionCentre centre);

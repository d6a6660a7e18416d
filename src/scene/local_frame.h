// Moving and turning a point about the pivot copied into its own origin field
// (a normal point: about the pivot its object keeps for its normals).
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/vector3.h"

struct ScenePoint;
struct NormalPoint;

// Sine and cosine of the turns about X, Y and Z, looked up once per object.
struct RotationBlock {
  float sinX, cosX, sinY, cosY, sinZ, cosZ;
};

void updateWorld(ScenePoint& point);
void attach(ScenePoint& point, const ScenePoint& pivot);
void attach(NormalPoint& point, const Vector3& pivot);
void rebase(ScenePoint& point, const ScenePoint& pivot);
void translate(ScenePoint& point, float dx, float dy, float dz);
void rotateX(ScenePoint& point, int16_t angle);
void rotateY(ScenePoint& point, int16_t angle);
void rotateZ(ScenePoint& point, int16_t angle);
void rotateXBy(ScenePoint& point, const RotationBlock& block);
void rotateYBy(ScenePoint& point, const RotationBlock& block);
void rotateZBy(ScenePoint& point, const RotationBlock& block);
void rotateXBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block);
void rotateYBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block);
void rotateZBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block);
// About Z, then X, then Y.
void rotateXYZBy(ScenePoint& point, const RotationBlock& block);
void rotateXYZBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block);
// rotateXYZBy on each of the points, by the kernels in force.
void rotateEachXYZBy(ScenePoint* points, size_t count, const RotationBlock& block);
void rotateEachXYZBy(NormalPoint* points, size_t count, const Vector3& pivot,
                     const RotationBlock& block);
// rotateXYZBy on each of the points in turn, one at a time: the plain kernel.
void turnEachPoint(ScenePoint* points, size_t count, const RotationBlock& block);

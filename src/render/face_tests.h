// The tests a face must pass to be drawn, as the frame pipeline makes them.
#pragma once

#include "scene/camera.h"
#include "scene/face.h"
#include "scene/scene_point.h"
#include "scene/vector3.h"

// What the tests need of the camera: a face is drawn only when its normal
// points toward the eye (edge-on, 0, is not) and all three corners lie in
// front of it. There is no clipping against the eye plane.
struct FaceTests {
  bool camera;  // without a camera no face passes
  Vector3 eye;

  FaceTests()
      : camera(currentCamera != nullptr && currentCamera->position != nullptr),
        eye(camera ? currentCamera->position->world : Vector3{0.0f, 0.0f, 0.0f}) {}

  bool passes(const Face& face) const {
    if (!camera) return false;
    // The normal's dot product with the vector from corner A to the eye, in
    // the order dot and difference form it.
    const Vector3& a = face.vertexA->world;
    const Vector3& n = face.normalPoint->world;
    const float x = eye.x - a.x, y = eye.y - a.y, z = eye.z - a.z;
    const float facing = static_cast<float>(
        static_cast<double>(n.y) * y + static_cast<double>(n.x) * x + static_cast<double>(n.z) * z);
    if (!(facing > 0.0f)) return false;
    return face.vertexA->view.z > 0.0f && face.vertexB->view.z > 0.0f &&
           face.vertexC->view.z > 0.0f;
  }
};

// The depth key of a face: the mean of its corners' depths.
inline float depthOfFace(const Face& face) {
  const float sum = face.vertexA->view.z + face.vertexB->view.z;
  return (sum + face.vertexC->view.z) / 3.0f;
}

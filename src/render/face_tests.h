// The tests a face must pass to be drawn, as the frame pipeline makes them.
#pragma once

#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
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

  // The tests of a face whose corner A lies at cornerA, with its corners'
  // depths.
  bool passes(const Face& face, const Vector3& cornerA, float depthA, float depthB,
              float depthC) const {
    if (!camera) return false;
    // The normal's dot product with the vector from corner A to the eye, in
    // the order dot and difference form it.
    const Vector3& n = face.normalPoint.world;
    const float x = eye.x - cornerA.x, y = eye.y - cornerA.y, z = eye.z - cornerA.z;
    const float facing = static_cast<float>(
        static_cast<double>(n.y) * y + static_cast<double>(n.x) * x + static_cast<double>(n.z) * z);
    if (!(facing > 0.0f)) return false;
    return depthA > 0.0f && depthB > 0.0f && depthC > 0.0f;
  }
  bool passes(const Face& face, const ScenePoint& a, const ScenePoint& b,
              const ScenePoint& c) const {
    return passes(face, a.world, a.view.z, b.view.z, c.view.z);
  }
  bool passes(const MeshObject& object, const Face& face) const {
    const ScenePoint* v = object.vertices.data();
    return passes(face, v[face.vertexA], v[face.vertexB], v[face.vertexC]);
  }
};

// The depth key of a face: the mean of its corners' depths.
inline float depthOfFace(float depthA, float depthB, float depthC) {
  const float sum = depthA + depthB;
  return (sum + depthC) / 3.0f;
}
inline float depthOfFace(const ScenePoint& a, const ScenePoint& b, const ScenePoint& c) {
  return depthOfFace(a.view.z, b.view.z, c.view.z);
}
inline float depthOfFace(const MeshObject& object, const Face& face) {
  const ScenePoint* v = object.vertices.data();
  return depthOfFace(v[face.vertexA], v[face.vertexB], v[face.vertexC]);
}

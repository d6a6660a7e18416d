// One triangle mesh: vertices, faces, origin point, midpoint and the points
// that carry its face and vertex normals.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/local_frame.h"

struct ScenePoint;
struct Face;

struct MeshObject {
  RotationBlock rotation;
  int16_t shadingMode;
  ScenePoint* originPoint;
  std::vector<ScenePoint*> vertices;
  std::vector<ScenePoint*> normalPoints;
  ScenePoint* midpoint;
  std::vector<Face*> faces;
  int16_t cursor;
  int16_t baseMode;
  // Depth keys of the faces, sized once when the object is complete so that
  // the per-frame face sort allocates nothing.
  std::vector<float> faceKeys;
};

// 16-bit counts of the arrays.
inline int16_t vertexCount(const MeshObject& object) {
  return static_cast<int16_t>(object.vertices.size());
}
inline int16_t normalPointCount(const MeshObject& object) {
  return static_cast<int16_t>(object.normalPoints.size());
}
inline int16_t faceCount(const MeshObject& object) {
  return static_cast<int16_t>(object.faces.size());
}

// The constructor, with the origin point at (x, y, z).
MeshObject* newMeshObject(float x, float y, float z);
void addVertex(MeshObject& object, float x, float y, float z);
ScenePoint* addNormalPoint(MeshObject& object, float x, float y, float z);
void addFace(MeshObject& object, Face* face);
// Callers pass indices within 0 to vertexCount - 1.
void addFaceByIndices(MeshObject& object, int16_t a, int16_t b, int16_t c);
void prepareVertexNormals(MeshObject& object);
void computeMidpoint(MeshObject& object);
void setShadingMode(MeshObject& object, int16_t mode);

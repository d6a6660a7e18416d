// One triangle mesh: vertices, faces, origin point, midpoint and the points
// that carry its face and vertex normals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/face.h"
#include "scene/local_frame.h"
#include "scene/normal_point.h"
#include "scene/scene_point.h"

// What the drawing threads' depth sort keeps of an object from frame to
// frame: the range of the last sort's keys, which this frame's buckets are
// made for (any range sorts right; the last one shares the faces out
// evenly), and the other array of the face order, which the sort writes the
// new order into while it reads the last (the two are then exchanged).
struct KeptFaceSort {
  uint32_t lowKey = 0;
  uint32_t highKey = UINT32_MAX;
  std::vector<uint32_t> spareOrder;
};

// The object holds its records in arrays, one after another in memory: the
// vertices, the faces (each with the normal point it owns) and the normal
// points of the vertices. The object's normal points, as its turns count them,
// are those of its faces in face order, then those of normalPoints.
struct MeshObject {
  RotationBlock rotation;
  int16_t shadingMode;
  ScenePoint* originPoint;
  std::vector<ScenePoint> vertices;
  // The vertices' normal points, in vertex order.
  std::vector<NormalPoint> normalPoints;
  // True when normalPoints holds the vertices' normal points and nothing
  // else, each vertex's the one after that of the vertex with one before it,
  // as prepareVertexNormals makes them; adding a normal point otherwise
  // clears it. The drawing threads then turn each with its vertex.
  bool normalPointsFollowVertices;
  // The pivot of every normal point: where the origin point stood when they
  // were attached to it. Their world coordinates are their local ones plus it.
  Vector3 normalOrigin;
  ScenePoint* midpoint;
  // The faces where they were made; they never move.
  std::vector<Face> faces;
  // The faces by their places in faces, as the last depth sort left them, so
  // that each frame's sort starts from the last one's order. Empty until the
  // first sort (the faces as made).
  std::vector<uint32_t> faceOrder;
  // What the drawing threads' depth sort keeps beside faceOrder.
  KeptFaceSort keptSort;
  int16_t cursor;
  int16_t baseMode;
};

// 16-bit counts of the arrays.
inline int16_t vertexCount(const MeshObject& object) {
  return static_cast<int16_t>(object.vertices.size());
}
inline size_t normalPointTotal(const MeshObject& object) {
  return object.faces.size() + object.normalPoints.size();
}
inline int16_t normalPointCount(const MeshObject& object) {
  return static_cast<int16_t>(normalPointTotal(object));
}
inline int16_t faceCount(const MeshObject& object) {
  return static_cast<int16_t>(object.faces.size());
}

// The object's normal point i: the faces' first, then the vertices'.
inline NormalPoint& normalPointAt(MeshObject& object, size_t i) {
  const size_t faces = object.faces.size();
  return i < faces ? object.faces[i].normalPoint : object.normalPoints[i - faces];
}
inline const NormalPoint& normalPointAt(const MeshObject& object, size_t i) {
  const size_t faces = object.faces.size();
  return i < faces ? object.faces[i].normalPoint : object.normalPoints[i - faces];
}
// The normal point that carries a vertex's normal, or nullptr.
inline const NormalPoint* vertexNormalOf(const MeshObject& object, const ScenePoint& vertex) {
  return vertex.normalPoint != kNoNormalPoint ? &object.normalPoints[vertex.normalPoint] : nullptr;
}

// The constructor, with the origin point at (x, y, z).
MeshObject* newMeshObject(float x, float y, float z);
void addVertex(MeshObject& object, float x, float y, float z);
// Adds a normal point to normalPoints and returns it (until the next is added).
NormalPoint& addNormalPoint(MeshObject& object, float x, float y, float z);
void addFace(MeshObject& object, const Face& face);
// Callers pass indices within 0 to vertexCount - 1.
void addFaceByIndices(MeshObject& object, int16_t a, int16_t b, int16_t c);
void prepareVertexNormals(MeshObject& object);
void computeMidpoint(MeshObject& object);
void setShadingMode(MeshObject& object, int16_t mode);
// The place in faces of the face at position i of the last depth sort's
// order (the faces as made before the first sort).
inline uint32_t sortedFace(const MeshObject& object, size_t i) {
  return object.faceOrder.size() == object.faces.size() ? object.faceOrder[i]
                                                        : static_cast<uint32_t>(i);
}

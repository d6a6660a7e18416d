// Making faces with their unit normals, and the vertex normals built from
// them.
#include "scene/face.h"

#include <cmath>

#include "scene/mesh_object.h"
#include "scene/scene_point.h"

Face createFace(const MeshObject& object, uint16_t a, uint16_t b, uint16_t c) {
  Face face{};
  face.vertexA = a;
  face.vertexB = b;
  face.vertexC = c;
  computeFaceNormal(object, face);
  face.shadingMode = 5;
  face.texture = nullptr;
  return face;
}

void computeFaceNormal(const MeshObject& object, Face& face) {
  const Vector3& a = object.vertices[face.vertexA].local;
  const Vector3& b = object.vertices[face.vertexB].local;
  const Vector3& c = object.vertices[face.vertexC].local;
  // Every intermediate is a 32-bit float.
  const float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
  const float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
  // e2 x e1.
  const float p1 = e1z * e2y, p2 = e1y * e2z;
  const float p3 = e1x * e2z, p4 = e1z * e2x;
  const float p5 = e1y * e2x, p6 = e1x * e2y;
  float nx = p1 - p2;
  float ny = p3 - p4;
  float nz = p5 - p6;
  const float length = static_cast<float>(std::sqrt(
      static_cast<double>(nx) * nx + static_cast<double>(ny) * ny + static_cast<double>(nz) * nz));
  if (length > 0.0f && std::isfinite(length)) {
    nx = nx / length;
    ny = ny / length;
    nz = nz / length;
  } else {
    // Collinear or coincident corners (or a cross product beyond float range):
    // no direction, and a face with a zero normal is never drawn.
    nx = ny = nz = 0.0f;
  }
  place(face.normalPoint, nx, ny, nz);
}

void addToVertexNormals(MeshObject& object, const Face& face) {
  const Vector3& n = face.normalPoint.local;
  addNormal(object.vertices[face.vertexA], n.x, n.y, n.z);
  addNormal(object.vertices[face.vertexB], n.x, n.y, n.z);
  addNormal(object.vertices[face.vertexC], n.x, n.y, n.z);
}

void addNormal(ScenePoint& vertex, float x, float y, float z) {
  vertex.normal.x = vertex.normal.x + x;
  vertex.normal.y = vertex.normal.y + y;
  vertex.normal.z = vertex.normal.z + z;
  vertex.normalCount = static_cast<int16_t>(vertex.normalCount + 1);
}

void finishNormal(ScenePoint& vertex) {
  if (!(vertex.normalCount > 0)) return;
  const float count = vertex.normalCount;
  vertex.normal.x = vertex.normal.x / count;
  vertex.normal.y = vertex.normal.y / count;
  vertex.normal.z = vertex.normal.z / count;
  const double x = vertex.normal.x, y = vertex.normal.y, z = vertex.normal.z;
  const float length = static_cast<float>(std::sqrt(x * x + y * y + z * z));
  // A sum that cancels out stays (0, 0, 0).
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  vertex.normal.x = vertex.normal.x / length;
  vertex.normal.y = vertex.normal.y / length;
  vertex.normal.z = vertex.normal.z / length;
}

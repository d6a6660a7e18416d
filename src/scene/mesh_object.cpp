// Building a mesh object: vertices, faces, vertex normals, midpoint and
// shading mode.
#include "scene/mesh_object.h"

#include "scene/face.h"
#include "scene/local_frame.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"

MeshObject* newMeshObject(float x, float y, float z) {
  MeshObject* object = storeMeshObject();
  // Sine 0 and cosine 1 for each axis, the turn by 0 degrees, so using the block before it is
  // filled leaves points where they are.
  object->rotation = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
  object->shadingMode = 5;
  object->originPoint = newScenePoint(x, y, z);
  object->normalOrigin = object->originPoint->world;
  object->normalPointsFollowVertices = false;
  object->midpoint = newScenePoint();
  object->cursor = 0;
  object->baseMode = 5;
  return object;
}

void addVertex(MeshObject& object, float x, float y, float z) {
  ScenePoint& vertex = object.vertices.emplace_back(scenePointAt(x, y, z));
  // World comes from the origin point's position at this moment; moving the origin point later
  // does not carry the vertex along.
  attach(vertex, *object.originPoint);
}

NormalPoint& addNormalPoint(MeshObject& object, float x, float y, float z) {
  NormalPoint& point = object.normalPoints.emplace_back();
  object.normalPointsFollowVertices = false;
  place(point, x, y, z);
  // The pivot is read afresh, but normal points added earlier are not placed again. The origin
  // point must therefore stay put between adds if all are to share one pivot.
  object.normalOrigin = object.originPoint->world;
  attach(point, object.normalOrigin);
  return point;
}

void addFace(MeshObject& object, const Face& face) {
  // The face is copied and the copy is attached, so the caller's own face keeps its normal point
  // as it was.
  Face& added = object.faces.emplace_back(face);
  object.normalOrigin = object.originPoint->world;
  attach(added.normalPoint, object.normalOrigin);
}

void addFaceByIndices(MeshObject& object, int16_t a, int16_t b, int16_t c) {
  const int16_t count = vertexCount(object);
  // A face with an index out of range is dropped without notice. The test comes before the casts,
  // which would turn -1 into 65535.
  if (a < 0 || a >= count || b < 0 || b >= count || c < 0 || c >= count) return;
  addFace(object, createFace(object, static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                             static_cast<uint16_t>(c)));
}

// Needs the faces' normals computed beforehand. It sums them into the vertices, finishes each sum,
// then makes a normal point for each vertex whose normalCount is not 0.
void prepareVertexNormals(MeshObject& object) {
  const int16_t faces = faceCount(object);
  // The counter is a field of the object, so nothing called inside such a loop may run another
  // cursor loop on the same object.
  for (object.cursor = 0; object.cursor < faces; ++object.cursor) {
    addToVertexNormals(object, object.faces[object.cursor]);
  }
  const int16_t vertices = vertexCount(object);
  size_t used = 0;
  for (object.cursor = 0; object.cursor < vertices; ++object.cursor) {
    ScenePoint& vertex = object.vertices[object.cursor];
    finishNormal(vertex);
    if (vertex.normalCount != 0) ++used;
  }
  // Exactly the room the vertices' normal points take.
  const bool none = object.normalPoints.empty();
  object.normalPoints.reserve(object.normalPoints.size() + used);
  for (object.cursor = 0; object.cursor < vertices; ++object.cursor) {
    ScenePoint& vertex = object.vertices[object.cursor];
    if (vertex.normalCount == 0) continue;
    // Taken before the add, when the size is the place the new point will get: with 4 points
    // stored, the new one is number 4.
    vertex.normalPoint = static_cast<uint32_t>(object.normalPoints.size());
    addNormalPoint(object, vertex.normal.x, vertex.normal.y, vertex.normal.z);
  }
  // Every vertex reached by the loops (its 16-bit count may leave some out)
  // has its normal point from here or none.
  object.normalPointsFollowVertices = none && static_cast<size_t>(vertices) == object.vertices.size();
}

// The plain average of the vertices' world coordinates: (0, 0, 0), (3, 0, 0) and (0, 3, 0) give
// (1, 1, 0).
void computeMidpoint(MeshObject& object) {
  const int16_t count = vertexCount(object);
  // An object without vertices keeps its midpoint at the world's origin.
  if (count <= 0) {
    place(*object.midpoint, 0.0f, 0.0f, 0.0f);
    return;
  }
  float x = 0.0f, y = 0.0f, z = 0.0f;
  for (object.cursor = 0; object.cursor < count; ++object.cursor) {
    const ScenePoint& vertex = object.vertices[object.cursor];
    x = x + vertex.world.x;
    y = y + vertex.world.y;
    z = z + vertex.world.z;
  }
  // count is at least 1 here, so the division is defined. place also zeroes the midpoint's origin,
  // so it turns about the world origin until it is given another pivot.
  place(*object.midpoint, x / count, y / count, z / count);
}

// Faces carry their own copy of the mode, so both are set; a face added afterwards keeps the mode
// it came with.
void setShadingMode(MeshObject& object, int16_t mode) {
  object.shadingMode = mode;
  const int16_t faces = faceCount(object);
  for (object.cursor = 0; object.cursor < faces; ++object.cursor) {
    object.faces[object.cursor].shadingMode = mode;
  }
}

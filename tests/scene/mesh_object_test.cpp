/*
 * Builds small meshes in memory and checks their structure: attached vertices, face and vertex
 * normal points, midpoint and shading mode. Most go through readObject, which adds vertices, then
 * faces, and only then runs the steps that need both. Normal points have one numbering across two
 * stores, faces first and vertices after them, and several tests rely on it for their counts.
 */
#include "scene/mesh_object.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "scene/face.h"
#include "scene/scene_point.h"
#include "scene_model_fixture.h"

namespace {

using MeshObjectTest = SceneModelTest;

// Reads an object as the Tri-mesh reader does.
MeshObject& readObject(const std::vector<Vector3>& vertices,
                       const std::vector<std::array<int16_t, 3>>& faces) {
  // Vertices come before faces because a face is given by vertex indices, and an index that is not
  // there yet adds no face. Vertex normals wait until the faces are in, since they are means of
  // the face normals.
  MeshObject& object = *newMeshObject(0, 0, 0);
  for (const Vector3& v : vertices) addVertex(object, v.x, v.y, v.z);
  for (const auto& f : faces) addFaceByIndices(object, f[0], f[1], f[2]);
  setShadingMode(object, object.baseMode);
  prepareVertexNormals(object);
  computeMidpoint(object);
  return object;
}

const std::vector<Vector3> kCubeVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Two triangles for each side of the unit cube. In the first, the cross product of corner 1 with
// corner 2 is (0, 0, 1), which points into the cube from its z = 0 side.
const std::vector<std::array<int16_t, 3>> kCubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                                        {0, 1, 5}, {0, 5, 4}, {3, 6, 2}, {3, 7, 6},
                                                        {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

// A new object has a midpoint even before it has vertices, so the pointer can be followed before
// computeMidpoint has run.
TEST_F(MeshObjectTest, ConstructedEmpty) {
  const MeshObject& object = *newMeshObject(1, 2, 3);
  EXPECT_EQ(object.shadingMode, 5);
  EXPECT_EQ(object.baseMode, 5);
  expectExact(object.originPoint->world, {1, 2, 3});
  EXPECT_NE(object.midpoint, nullptr);
  EXPECT_EQ(vertexCount(object), 0);
  EXPECT_EQ(normalPointCount(object), 0);
  EXPECT_EQ(faceCount(object), 0);
}

TEST_F(MeshObjectTest, VerticesAndNormalPointsAreAttachedToTheOrigin) {
  MeshObject& object = *newMeshObject(10, 20, 30);
  addVertex(object, 1, 2, 3);
  // The object has no faces, so this normal point has index 0 in the shared numbering as well as
  // in normalPoints.
  const NormalPoint* normal = &addNormalPoint(object, 0, 1, 0);
  const ScenePoint& vertex = object.vertices[0];
  expectExact(vertex.origin, {10, 20, 30});
  expectExact(vertex.world, {vertex.local.x + 10, vertex.local.y + 20, vertex.local.z + 30});
  expectExact(vertex.local, {1, 2, 3});
  expectExact(object.normalOrigin, {10, 20, 30});
  expectExact(normal->world, {normal->local.x + 10, normal->local.y + 20, normal->local.z + 30});
  EXPECT_EQ(&object.normalPoints[0], normal);
  EXPECT_EQ(&normalPointAt(object, 0), normal);
}

// Face normal points come first in face order, then one per used vertex in
// vertex order.
TEST_F(MeshObjectTest, CubeHasTwelveFaceAndEightVertexNormalPoints) {
  const MeshObject& object = readObject(kCubeVertices, kCubeFaces);
  ASSERT_EQ(faceCount(object), 12);
  ASSERT_EQ(normalPointCount(object), 20);
  // Addresses are compared, not values: for these indices normalPointAt must return the point held
  // inside the face, not a copy of it.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(&normalPointAt(object, i), &object.faces[i].normalPoint);
  for (int i = 0; i < 8; ++i) {
    const ScenePoint& vertex = object.vertices[i];
    // Vertex normal points start after the 12 face ones, so vertex i has index 12 + i.
    ASSERT_EQ(vertexNormalOf(object, vertex), &normalPointAt(object, 12 + i));
    expectExact(vertexNormalOf(object, vertex)->local, vertex.normal);
    const Vector3& n = vertex.normal;
    // Corners are not checked against an exact diagonal, because a side counts once per triangle
    // that meets there. Corner 1 has one triangle on each of two sides and two on the third, so
    // its sum has sizes 2, 1 and 1.
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-6f);
    // These faces all wind the same way: every corner normal points inwards.
    const Vector3& v = kCubeVertices[i];
    EXPECT_LT(n.x * (v.x - 0.5f) + n.y * (v.y - 0.5f) + n.z * (v.z - 0.5f), 0.0f);
  }
}

// One face plus its three used vertices makes four normal points. The fourth vertex has no normals
// to average, so it keeps a zero normal and the marker kNoNormalPoint in place of an index.
TEST_F(MeshObjectTest, UnusedVertexGetsNoNormalPoint) {
  const MeshObject& object = readObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}});
  EXPECT_EQ(normalPointCount(object), 4);
  const ScenePoint& unused = object.vertices[3];
  EXPECT_EQ(unused.normalPoint, kNoNormalPoint);
  EXPECT_EQ(unused.normalCount, 0);
  expectExact(unused.normal, {0, 0, 0});
  for (int i = 0; i < 3; ++i) expectExact(object.vertices[i].normal, {0, 0, -1});
}

TEST_F(MeshObjectTest, SharedVertexGetsTheUnitMeanOfItsFaceNormals) {
  // Faces with normals (0, 0, 1), (1, 0, 0) and (0, 1, 0), all through vertex 0.
  const MeshObject& object =
      readObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}});
  const ScenePoint& shared = object.vertices[0];
  EXPECT_EQ(shared.normalCount, 3);
  // One over the square root of 3: the sum (1, 1, 1) scaled to unit length.
  const float third = 0.57735027f;
  expectNear(shared.normal, {third, third, third}, 1e-6f);
  // Vertex 2 is used by the first two faces.
  expectNear(object.vertices[2].normal, {0.7071f, 0, 0.7071f});
}

// The x coordinates 0, 2 and 0 give 2 / 3. The midpoint has its origin at zero, so its local and
// world positions agree.
TEST_F(MeshObjectTest, MidpointIsTheMeanOfTheVertices) {
  const MeshObject& object = readObject({{0, 0, 0}, {2, 0, 0}, {0, 4, 0}}, {});
  expectExact(object.midpoint->world, {2.0f / 3, 4.0f / 3, 0});
  expectExact(object.midpoint->local, object.midpoint->world);
  expectExact(object.midpoint->origin, {0, 0, 0});

  // Without vertices there is no count to divide by, and the midpoint must be zero rather than
  // NaN.
  const MeshObject& empty = readObject({}, {});
  expectExact(empty.midpoint->world, {0, 0, 0});
}

// Faces keep their own copy of the mode, so changing the object's mode has to write to them too.
TEST_F(MeshObjectTest, SetShadingModeReachesEveryFace) {
  MeshObject& object = readObject(kCubeVertices, kCubeFaces);
  setShadingMode(object, 3);
  EXPECT_EQ(object.shadingMode, 3);
  for (const Face& face : object.faces) EXPECT_EQ(face.shadingMode, 3);
}

// With three vertices the valid indices are 0 to 2, so 3 and -1 both reject their face. The
// remaining face and its three vertices give 1 + 3 = 4 normal points, so a rejected face leaves no
// normal behind.
TEST_F(MeshObjectTest, FaceIndicesOutsideTheVerticesAddNothing) {
  const MeshObject& object =
      readObject({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}, {-1, 0, 1}, {2, 0, 1}});
  ASSERT_EQ(faceCount(object), 1);
  EXPECT_EQ(object.faces[0].vertexA, 2);
  EXPECT_EQ(normalPointCount(object), 4);
}

}  // namespace

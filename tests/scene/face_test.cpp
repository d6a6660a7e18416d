/*
 * Checks the two stages that give a mesh its normals. createFace derives a unit normal from three
 * corners of an object, and addToVertexNormals or addNormal then sums such normals in a vertex and
 * counts them. finishNormal comes last and scales the sum to unit length.
 */
#include "scene/face.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/mesh_object.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

// The model is emptied before the scratch point is made, so that the point belongs to the fresh
// model. No trig tables are built, as nothing here turns a point.
class FaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseSceneModel();
    scratchPoint = newScenePoint(0, 0, 1);
  }
  void TearDown() override { releaseSceneModel(); }
};

void expectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// With a at the origin, b = (3, 0, 0) and c = (0, 0, 4), c cross b is (0, 12, 0), scaled to (0, 1,
// 0). Swapping b and c flips the sign, so the winding decides which side the normal points to. A
// zero cross product has no length to divide by and stays zero.
TEST_F(FaceTest, NormalIsTheUnitCrossOfTheSecondEdgeWithTheFirst) {
  struct Case {
    Vector3 a, b, c, normal;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 0}, {3, 0, 0}, {0, 0, 4}, {0, 1, 0}},
      {{5, 5, 5}, {5, 5, 9}, {5, 7, 5}, {1, 0, 0}},
      {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {-0.57735027f, 0.57735027f, 0.57735027f}},
      // Collinear and coincident corners have no direction.
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}},
      {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.x << "," << c.b.y << "," << c.b.z);
    MeshObject& object = *newMeshObject(0, 0, 0);
    addVertex(object, c.a.x, c.a.y, c.a.z);
    addVertex(object, c.b.x, c.b.y, c.b.z);
    addVertex(object, c.c.x, c.c.y, c.c.z);
    const Face face = createFace(object, 0, 1, 2);
    EXPECT_EQ(face.vertexA, 0);
    EXPECT_EQ(face.vertexB, 1);
    EXPECT_EQ(face.vertexC, 2);
    EXPECT_EQ(face.texture, nullptr);
    EXPECT_EQ(face.shadingMode, 5);
    expectVector(face.normalPoint.local, c.normal);
    expectVector(face.normalPoint.world, c.normal);
  }
}

// The normal comes from the corners' local coordinates, not their world ones.
TEST_F(FaceTest, NormalUsesLocalCoordinates) {
  MeshObject& object = *newMeshObject(0, 0, 0);
  addVertex(object, 0, 0, 0);
  addVertex(object, 1, 0, 0);
  addVertex(object, 0, 1, 0);
  // Built from world coordinates, the normal would be (0, 1, 0) instead.
  object.vertices[2].world = {0, 0, 1};
  expectVector(createFace(object, 0, 1, 2).normalPoint.local, {0, 0, -1});
}

// Repeated normals weigh more: (0, 0, 1) twice and (1, 0, 0) once sum to (1, 0, 2), which divided
// by the square root of 5 gives (0.447, 0, 0.894). An empty sum stays zero, and finishNormal
// leaves the count as it was.
TEST_F(FaceTest, VertexNormalIsTheUnitMeanOfItsFaceNormals) {
  struct Case {
    std::vector<Vector3> normals;
    Vector3 result;
  };
  const Case cases[] = {
      {{}, {0, 0, 0}},
      {{{0, 0, -1}}, {0, 0, -1}},
      {{{0, 0, 1}, {1, 0, 0}}, {0.70710678f, 0, 0.70710678f}},
      {{{0, 0, 1}, {0, 0, 1}, {1, 0, 0}}, {0.44721360f, 0, 0.89442719f}},
      {{{0, 0, 1}, {0, 0, -1}}, {0, 0, 0}},  // cancelling normals stay zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normals.size());
    ScenePoint& vertex = *newScenePoint(7, 8, 9);
    for (const Vector3& n : c.normals) addNormal(vertex, n.x, n.y, n.z);
    EXPECT_EQ(vertex.normalCount, static_cast<int16_t>(c.normals.size()));
    finishNormal(vertex);
    expectVector(vertex.normal, c.result);
    EXPECT_EQ(vertex.normalCount, static_cast<int16_t>(c.normals.size()));
  }
}

// Each face adds its normal to its three corners, once per corner it has there.
TEST_F(FaceTest, AddToVertexNormalsFeedsEachCorner) {
  MeshObject& object = *newMeshObject(0, 0, 0);
  addVertex(object, 0, 0, 0);
  addVertex(object, 1, 0, 0);
  addVertex(object, 0, 1, 0);
  // The two windings have opposite normals, so the sums cancel. The count shows that both were
  // added, and that createFace alone adds nothing to the corners, or it would be 4.
  addToVertexNormals(object, createFace(object, 0, 1, 2));
  addToVertexNormals(object, createFace(object, 0, 2, 1));
  for (const ScenePoint& corner : object.vertices) {
    EXPECT_EQ(corner.normalCount, 2);
    expectVector(corner.normal, {0, 0, 0});
  }
}

}  // namespace

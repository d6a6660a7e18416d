// The frame pipeline: transforming, sorting far to near, culling and the
// dispatch by shading mode.
#include "render/pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "display/video.h"
#include "formats/tga.h"
#include "render_fixture.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"

namespace {

int texturedCalls = 0;
void countTextured(const MeshObject&, const Face&, const TextureImage&, int32_t) {
  ++texturedCalls;
}

// The default eye at (0, 0, -1024) looking at the origin, one light in front,
// and faces at the origin projected to (10, 10), (20, 10), (10, 20).
class PipelineTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    useMode(kModeVga);
    currentScene = createScene();
    addLight(*currentScene, 0.0f, 0.0f, -100.0f);
    currentCamera = newCamera(0.0f, 0.0f, -1024.0f, 0.0f, 0.0f, 0.0f);
    texturedCalls = 0;
    TexturedTriangleRoutine = countTextured;
  }
  // Its face normal faces the eye, its vertex normals away from the light: a
  // flat face shows 255, a Gouraud face 51.
  Face& face(int16_t mode) {
    Face& f = *faceOf(at(10, 10), at(20, 10), at(10, 20), mode);
    for (uint16_t corner : {f.vertexA, f.vertexB, f.vertexC}) {
      setVertexNormal(&vertex(corner), {0.0f, 0.0f, 1.0f});
    }
    f.texture = &texture_;
    return f;
  }
  // A new object of the scene, in which the points and faces are made from
  // now on.
  static MeshObject& object(int16_t mode) {
    MeshObject& o = *addMeshObject(*currentScene);
    o.shadingMode = mode;
    makeIn(o);
    return o;
  }
  TextureImage texture_{};
};

TEST_F(PipelineTest, DrawFaceDispatchesOnTheFacesShadingMode) {
  struct Case {
    int16_t mode;
    uint32_t inside;    // a pixel inside the triangle
    uint32_t topRight;  // the end of the top edge, drawn only by lines
    int textured;
  };
  const Case cases[] = {
      {2, 0, 255, 0}, {3, 255, 0, 0}, {4, 255, 0, 0}, {5, 51, 0, 0}, {6, 255, 0, 0},
      {7, 51, 0, 0},  {9, 0, 0, 1},   {10, 0, 0, 1},  {8, 0, 0, 0},  {1, 0, 0, 0},
      {0, 0, 0, 0},   {11, 0, 0, 0},  {-1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    clearFrame(Display.FrameBuffer);
    texturedCalls = 0;
    drawFace(mesh(), face(c.mode));
    EXPECT_EQ(pixel(11, 11), c.inside);
    EXPECT_EQ(pixel(20, 10), c.topRight);
    EXPECT_EQ(texturedCalls, c.textured);
  }
}

TEST_F(PipelineTest, BackFacesAndFacesReachingTheEyePlaneAreNotDrawn) {
  struct Case {
    const char* name;
    Vector3 normal;
    float depthA, depthB, depthC;
    bool drawn;
  };
  const Case cases[] = {
      {"facing the eye", {0, 0, -1}, 1, 1, 1, true},
      {"edge-on, dot exactly 0", {1, 0, 0}, 1, 1, 1, false},
      {"facing away", {0, 0, 1}, 1, 1, 1, false},
      {"A on the eye plane", {0, 0, -1}, 0, 1, 1, false},
      {"B on the eye plane", {0, 0, -1}, 1, 0, 1, false},
      {"C behind the eye", {0, 0, -1}, 1, 1, -5, false},
      {"C at a depth of not a number", {0, 0, -1}, 1, 1, NAN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearFrame(Display.FrameBuffer);
    Face& f = face(3);
    f.normalPoint.world = c.normal;
    vertex(f.vertexA).view.z = c.depthA;
    vertex(f.vertexB).view.z = c.depthB;
    vertex(f.vertexC).view.z = c.depthC;
    drawFace(mesh(), f);
    EXPECT_EQ(pixel(11, 11) != 0, c.drawn);
  }
}

TEST_F(PipelineTest, DotsPlotEveryVertexInFrontOfTheEyeAndNoFace) {
  MeshObject& o = object(1);
  ScenePoint* v[] = {at(5, 5), at(6, 7), at(300, 150), at(-1, 5), at(8, 8)};
  v[4]->view.z = 0.0f;  // on the eye plane
  // A face turned away from the eye: its far-side vertices are plotted all the
  // same.
  Face& away = *faceOf(v[0], v[1], v[2], 3);
  away.normalPoint.world = {0, 0, 1};
  faceOf(v[0], v[1], v[4], 3);
  drawObject(o);
  EXPECT_EQ(pixels(),
            (std::vector<PixelRun>{{5, 5, 5, 255}, {7, 6, 6, 255}, {150, 300, 300, 255}}));
  // Sorted all the same.
  EXPECT_EQ(o.faceOrder.size(), 2u);
}

TEST_F(PipelineTest, FacesAreSortedFarthestFirstAndStaySorted) {
  MeshObject& o = object(8);
  const float depths[] = {3.0f, 9.0f, NAN, 6.0f, 9.5f, -2.0f, 9.0f};
  for (float depth : depths) {
    Face& f = face(8);
    vertex(f.vertexA).view.z = depth;
    vertex(f.vertexB).view.z = 2.0f * depth;
    vertex(f.vertexC).view.z = 0.0f;
  }
  const std::vector<uint32_t> expected = {4, 1, 6, 3, 0, 5, 2};
  drawObject(o);
  EXPECT_EQ(o.faceOrder, expected);
  drawObject(o);
  EXPECT_EQ(o.faceOrder, expected);
  EXPECT_EQ(faceDepth(o, o.faces[3]), 6.0f);
}

TEST_F(PipelineTest, ManyFacesSortFarthestFirstWithTiesInTheirOrder) {
  // Depths of every kind, ties among them, in objects of several sizes.
  std::mt19937 random(3);
  const float special[] = {NAN, -0.0f, 0.0f, INFINITY, -INFINITY, 1e-30f, -1e30f};
  for (int count : {60, 700, 5000}) {
    SCOPED_TRACE(count);
    MeshObject& o = object(8);
    for (int i = 0; i < count; ++i) {
      Face& f = face(8);
      const uint32_t pick = random() % 10;
      ScenePoint& a = vertex(f.vertexA);
      a.view.z = pick == 0  ? special[random() % 7]
                 : pick < 4 ? static_cast<float>(random() % 20)
                            : static_cast<float>(random() % 200000) / 64.0f - 500.0f;
      vertex(f.vertexB).view.z = vertex(f.vertexC).view.z = a.view.z;
    }
    for (int frame = 0; frame < 2; ++frame) {
      std::vector<uint32_t> expected;
      for (int i = 0; i < count; ++i) expected.push_back(sortedFace(o, i));
      std::stable_sort(expected.begin(), expected.end(), [&](uint32_t p, uint32_t q) {
        const float kp = faceDepth(o, o.faces[p]);
        const float kq = faceDepth(o, o.faces[q]);
        if (std::isnan(kp) || std::isnan(kq)) return !std::isnan(kp) && std::isnan(kq);
        return kp > kq;
      });
      drawObject(o);
      ASSERT_EQ(o.faceOrder, expected);
      // The next frame starts from this order with the depths moved a little.
      for (uint32_t f : o.faceOrder) {
        vertex(o.faces[f].vertexA).view.z += static_cast<float>(random() % 3);
      }
    }
  }
}

TEST_F(PipelineTest, NearerFacePaintsOverTheFartherOne) {
  MeshObject& o = object(3);
  face(5);                  // near: 51
  Face& farFace = face(3);  // 255
  for (uint16_t v : {farFace.vertexA, farFace.vertexB, farFace.vertexC}) vertex(v).view.z = 50.0f;
  drawObject(o);
  EXPECT_EQ(pixel(11, 11), 51u);
}

// Each object's faces name its own vertices: the same indices in two objects
// draw two triangles, each where its own object's vertices are.
TEST_F(PipelineTest, EachObjectsFacesDrawItsOwnVertices) {
  const MeshObject& left = object(3);
  faceOf(at(10, 10), at(20, 10), at(10, 20), 3);
  const MeshObject& right = object(3);
  faceOf(at(100, 10), at(110, 10), at(100, 20), 3);
  ASSERT_EQ(left.faces[0].vertexA, right.faces[0].vertexA);
  drawObjects(*currentScene);
  EXPECT_EQ(pixel(11, 11), 255u);
  EXPECT_EQ(pixel(101, 11), 255u);
  EXPECT_EQ(pixel(50, 11), 0u);
}

TEST_F(PipelineTest, ObjectsAreSortedByMidpointDepthFarthestFirst) {
  const float depths[] = {5.0f, 20.5f, 20.0f, NAN, 100.0f, -3.0f};
  std::vector<MeshObject*> made;
  for (float depth : depths) {
    MeshObject& o = object(5);
    o.midpoint->view.z = depth;
    made.push_back(&o);
  }
  sortObjects(*currentScene);
  // Depths 100, 20.5, 20, 5, -3, with the not-a-number object last, as for faces.
  EXPECT_EQ(currentScene->objects,
            (std::vector<MeshObject*>{made[4], made[1], made[2], made[0], made[5], made[3]}));
}

TEST_F(PipelineTest, OneObjectIsLeftAloneButItsFacesAreSorted) {
  MeshObject& o = object(8);
  face(8);
  Face& farFace = face(8);
  vertex(farFace.vertexA).view.z = 10.0f;
  sortObjects(*currentScene);
  drawObjects(*currentScene);
  EXPECT_EQ(currentScene->objects, (std::vector<MeshObject*>{&o}));
  EXPECT_EQ(o.faceOrder, (std::vector<uint32_t>{1, 0}));
}

TEST_F(PipelineTest, TransformMovesTheMidpointAndVerticesOnly) {
  MeshObject& o = object(5);
  addVertex(o, 1.0f, 2.0f, 3.0f);
  addVertex(o, -4.0f, 0.0f, 8.0f);
  addNormalPoint(o, 0.0f, 0.0f, 1.0f);
  computeMidpoint(o);
  const Vector3 untouched{-7.0f, -7.0f, -7.0f};
  // Normal points have no camera-space coordinates at all.
  for (ScenePoint* p : {o.midpoint, &o.vertices[0], &o.vertices[1], o.originPoint}) {
    p->view = untouched;
  }
  const NormalPoint normal = o.normalPoints[0];
  transformObjects(*currentScene);
  for (ScenePoint* p : {o.midpoint, &o.vertices[0], &o.vertices[1]}) {
    ScenePoint expected = *p;
    toCamera(expected, screenCentre());
    EXPECT_EQ(p->view.z, expected.view.z);
    EXPECT_EQ(p->view.z, p->world.z + 1024.0f);
    EXPECT_EQ(p->screenX, expected.screenX);
  }
  EXPECT_EQ(o.normalPoints[0].world.z, normal.world.z);
  EXPECT_EQ(o.originPoint->view.x, untouched.x);
}

}  // namespace

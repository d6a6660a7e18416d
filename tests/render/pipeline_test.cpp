// The frame pipeline: transforming, sorting far to near, culling and the
// dispatch by shading mode.
#include "render/pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "formats/tga.h"
#include "render_fixture.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"

namespace {

// Checks the drawing stages one at a time on small hand-made scenes. Apart from the transform
// test, the tests write view depths and screen positions straight into points, call a pipeline
// function, then read back the picture or the order of the face and object lists. Tests that look
// only at the order of faces use mode 8, which paints nothing. Calls to the textured routine are
// counted in a global, because the routine is reached through a plain function pointer, and SetUp
// zeroes the count before each test.
int texturedCalls = 0;
// Leaves the picture alone, so a textured face shows up as a raised count with its pixels still 0.
void countTextured(const Face&, const TextureImage&, int32_t) { ++texturedCalls; }

// The default eye at (0, 0, -1024) looking at the origin, one light in front,
// and faces at the origin projected to (10, 10), (20, 10), (10, 20).
class PipelineTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    useMode(kModeVga);
    // RenderTest::SetUp releases the scene model, so the scene, its light and the camera are made
    // after it.
    currentScene = createScene();
    addLight(*currentScene, 0.0f, 0.0f, -100.0f);
    currentCamera = newCamera(0.0f, 0.0f, -1024.0f, 0.0f, 0.0f, 0.0f);
    texturedCalls = 0;
    // useMode installs a routine for the mode through chooseTexturedTriangleRoutine, so the
    // counter has to be put in after that call.
    TexturedTriangleRoutine = countTextured;
  }
  // Its face normal faces the eye, its vertex normals away from the light: a
  // flat face shows 255, a Gouraud face 51.
  Face& face(int16_t mode) {
    Face& f = *faceOf(at(10, 10), at(20, 10), at(10, 20), mode);
    for (ScenePoint* corner : {f.vertexA, f.vertexB, f.vertexC}) {
      corner->normalPoint = newScenePoint(0.0f, 0.0f, 1.0f);
    }
    f.texture = &texture_;
    return f;
  }
  // Each call adds a further object to currentScene, so sortObjects and drawObjects see it too.
  static MeshObject& object(int16_t mode) {
    MeshObject& o = *addMeshObject(*currentScene);
    o.shadingMode = mode;
    return o;
  }
  TextureImage texture_{};
};

TEST_F(PipelineTest, DrawFaceDispatchesOnTheFacesShadingMode) {
  struct Case {
    int16_t mode;
    uint32_t inside;    // a pixel inside the triangle
    // A fill into the FrameBuffer stops one column before the span's right end: the top row spans
    // 10 to 20 and lights 10 to 19, which leaves (20, 10) for the outline.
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
    // Picture and counter are both cleared, or a mode that draws nothing would inherit the result
    // of the case before it.
    clearFrame(Display.FrameBuffer);
    texturedCalls = 0;
    drawFace(face(c.mode));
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
    // The face lies at the world origin, so the direction to the eye is (0, 0, -1024). Its dot
    // product with {0, 0, -1} is 1024, with {1, 0, 0} it is 0 and with {0, 0, 1} it is -1024; only
    // the first may be drawn.
    f.normalPoint->world = c.normal;
    f.vertexA->view.z = c.depthA;
    f.vertexB->view.z = c.depthB;
    // Comparisons with not-a-number are false, so a check that merely rejected depths <= 0 would
    // let the last case through.
    f.vertexC->view.z = c.depthC;
    drawFace(f);
    EXPECT_EQ(pixel(11, 11) != 0, c.drawn);
  }
}

TEST_F(PipelineTest, DotsPlotEveryVertexInFrontOfTheEyeAndNoFace) {
  MeshObject& o = object(1);
  o.vertices = {at(5, 5), at(6, 7), at(300, 150), at(-1, 5), at(8, 8)};
  o.vertices[4]->view.z = 0.0f;  // on the eye plane
  // A face turned away from the eye: its far-side vertices are plotted all the
  // same.
  Face& away = face(3);
  away.normalPoint->world = {0, 0, 1};
  // Both faces are of mode 3 and would fill their triangles with 255 if drawn, so the object's
  // mode 1 has to override them.
  o.faces = {&away, &face(3)};
  drawObject(o);
  // Runs are {row, first column, last column, value}, top row first. The vertex at column -1 and
  // the one at depth 0 are missing.
  EXPECT_EQ(pixels(),
            (std::vector<PixelRun>{{5, 5, 5, 255}, {7, 6, 6, 255}, {150, 300, 300, 255}}));
  // The sort keys are filled in for both faces even though this mode draws neither.
  EXPECT_EQ(o.faceKeys.size(), 2u);
}

TEST_F(PipelineTest, FacesAreSortedFarthestFirstAndStaySorted) {
  MeshObject& o = object(8);
  const float depths[] = {3.0f, 9.0f, NAN, 6.0f, 9.5f, -2.0f, 9.0f};
  std::vector<Face*> faces;
  for (float depth : depths) {
    Face& f = face(8);
    // Depths d, 2d and 0 average to d, so the table holds the face depths themselves: for 6 it is
    // (6 + 12 + 0) / 3 = 6, as the last check expects.
    f.vertexA->view.z = depth;
    f.vertexB->view.z = 2.0f * depth;
    f.vertexC->view.z = 0.0f;
    faces.push_back(&f);
  }
  o.faces = faces;
  // Depths 9.5, 9, 9, 6, 3, -2, then not-a-number; the two faces at 9 keep their order, index 1
  // before index 6.
  const std::vector<Face*> expected = {faces[4], faces[1], faces[6], faces[3],
                                       faces[0], faces[5], faces[2]};
  drawObject(o);
  EXPECT_EQ(o.faces, expected);
  // The second draw starts from a sorted list and must neither disturb it nor add keys to those of
  // the first.
  drawObject(o);
  EXPECT_EQ(o.faces, expected);
  EXPECT_EQ(o.faceKeys.size(), faces.size());
  EXPECT_EQ(faceDepth(*faces[3]), 6.0f);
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
      // One face in ten gets a special value, three in ten a whole number from 0 to 19, which
      // makes many ties, and the rest a multiple of 1/64 from -500 to just under 2625.
      const uint32_t pick = random() % 10;
      f.vertexA->view.z = pick == 0  ? special[random() % 7]
                          : pick < 4 ? static_cast<float>(random() % 20)
                                     : static_cast<float>(random() % 200000) / 64.0f - 500.0f;
      f.vertexB->view.z = f.vertexC->view.z = f.vertexA->view.z;
      o.faces.push_back(&f);
    }
    for (int frame = 0; frame < 2; ++frame) {
      // Copied before drawing, so ties in the second frame are judged by the order the first frame
      // left behind.
      std::vector<Face*> expected = o.faces;
      std::stable_sort(expected.begin(), expected.end(), [](const Face* p, const Face* q) {
        const float kp = faceDepth(*p);
        const float kq = faceDepth(*q);
        // Not-a-number goes after every number and ties with itself. With > alone it would tie
        // with all numbers, which is not the strict weak ordering std::stable_sort requires.
        if (std::isnan(kp) || std::isnan(kq)) return !std::isnan(kp) && std::isnan(kq);
        return kp > kq;
      });
      drawObject(o);
      ASSERT_EQ(o.faces, expected);
      for (int i = 0; i < count; ++i) {
        const float depth = faceDepth(*o.faces[i]);
        // Not-a-number is unequal even to itself, so EXPECT_EQ would fail on a correct key. The
        // keys must lie in the same sorted order as the faces.
        if (std::isnan(depth)) {
          EXPECT_TRUE(std::isnan(o.faceKeys[i]));
        } else {
          EXPECT_EQ(o.faceKeys[i], depth);
        }
      }
      // The next frame starts from this order with the depths moved a little.
      for (Face* f : o.faces) f->vertexA->view.z += static_cast<float>(random() % 3);
    }
  }
}

TEST_F(PipelineTest, NearerFacePaintsOverTheFartherOne) {
  MeshObject& o = object(3);
  Face& nearFace = face(5);  // 51
  Face& farFace = face(3);   // 255
  for (ScenePoint* v : {farFace.vertexA, farFace.vertexB, farFace.vertexC}) v->view.z = 50.0f;
  // The near face is listed first: without the sort the far one would be painted last and leave
  // 255.
  o.faces = {&nearFace, &farFace};
  drawObject(o);
  EXPECT_EQ(pixel(11, 11), 51u);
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
  Face& nearFace = face(8);
  Face& farFace = face(8);
  // Only vertex A moves, which raises the average depth from 1 to (10 + 1 + 1) / 3 = 4, enough to
  // put this face first.
  farFace.vertexA->view.z = 10.0f;
  o.faces = {&nearFace, &farFace};
  sortObjects(*currentScene);
  drawObjects(*currentScene);
  EXPECT_EQ(currentScene->objects, (std::vector<MeshObject*>{&o}));
  EXPECT_EQ(o.faces, (std::vector<Face*>{&farFace, &nearFace}));
}

TEST_F(PipelineTest, TransformMovesTheMidpointAndVerticesOnly) {
  MeshObject& o = object(5);
  addVertex(o, 1.0f, 2.0f, 3.0f);
  addVertex(o, -4.0f, 0.0f, 8.0f);
  addNormalPoint(o, 0.0f, 0.0f, 1.0f);
  computeMidpoint(o);
  const Vector3 untouched{-7.0f, -7.0f, -7.0f};
  for (ScenePoint* p :
       {o.midpoint, o.vertices[0], o.vertices[1], o.normalPoints[0], o.originPoint}) {
    // A marker value, so that a point the transform skips can be told from one it has written.
    p->view = untouched;
  }
  transformObjects(*currentScene);
  for (ScenePoint* p : {o.midpoint, o.vertices[0], o.vertices[1]}) {
    ScenePoint expected = *p;
    toCamera(expected);
    EXPECT_EQ(p->view.z, expected.view.z);
    // The eye is at z = -1024 and looks along +z, so depth is world z plus 1024: the vertex at z =
    // 3 comes out at 1027.
    EXPECT_EQ(p->view.z, p->world.z + 1024.0f);
    EXPECT_EQ(p->screenX, expected.screenX);
  }
  EXPECT_EQ(o.normalPoints[0]->view.x, untouched.x);
  EXPECT_EQ(o.originPoint->view.x, untouched.x);
}

}  // namespace

// The automatic rotation run: the per-frame turn of an object, the frame
// limit, the key that stops the run, and drawing in file order.
#include "app/automatic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "display/video.h"
#include "formats/asc_reader.h"
#include "pc/pc.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

// Two single-triangle objects in world coordinates (the file writes a world
// point x, y, z as X = x, Y = z, Z = y). The near one, listed first, faces the
// light at the eye and is fully lit; the far one, behind it and larger, is
// turned 60 degrees away and is lit less.
const char kNearThenFar[] =
    "Named object: \"Near\"\n"
    "Tri-mesh, Vertices: 3     Faces: 1\n"
    "Vertex list:\n"
    "Vertex 0:  X: -50.0     Y: -200.0     Z: -50.0\n"
    "Vertex 1:  X: 50.0     Y: -200.0     Z: -50.0\n"
    "Vertex 2:  X: 0.0     Y: -200.0     Z: 50.0\n"
    "Face list:\n"
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n"
    "Named object: \"Far\"\n"
    "Tri-mesh, Vertices: 3     Faces: 1\n"
    "Vertex list:\n"
    "Vertex 0:  X: -150.0     Y: -60.0     Z: -200.0\n"
    "Vertex 1:  X: 150.0     Y: 460.0     Z: -200.0\n"
    "Vertex 2:  X: 0.0     Y: 200.0     Z: 250.0\n"
    "Face list:\n"
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n";

class AutomaticRun : public ::testing::Test {
 protected:
  void SetUp() override { restart(); }
  void TearDown() override {
    machine.reset();
    resetProgramState();
  }
  // A fresh machine and program state.
  void restart() {
    machine.reset();
    resetProgramState();
    machine = std::make_unique<pc::TestMachine>();
    buildTrigTables();
    scratchPoint = newScenePoint(0, 0, 1);
  }

  // Reads the scene with flat shading and sets the 320 x 200 VGA mode.
  void start(const std::string& text) {
    pc::DosFile file(std::vector<uint8_t>(text.begin(), text.end()));
    int16_t mode = 3;
    currentScene = createScene();
    readScene(*currentScene, file, nullptr, mode);
    Display.VideoMode = kModeVga;
    prepareDisplay(Display.VideoMode);
    setVideoMode(Display.VideoMode);
  }
  uint8_t shownPixel(int x, int y) { return machine->vgaMemory()[y * 320 + x]; }
  // Every vertex, the midpoint and every normal point, in world coordinates.
  std::vector<Vector3> points(const MeshObject& object) {
    std::vector<Vector3> all{object.midpoint->world};
    for (const ScenePoint& p : object.vertices) all.push_back(p.world);
    for (const Face& f : object.faces) all.push_back(f.normalPoint.world);
    for (const NormalPoint& p : object.normalPoints) all.push_back(p.world);
    return all;
  }
  std::vector<Vector3> scenePoints() {
    std::vector<Vector3> all;
    for (const MeshObject* object : currentScene->objects) {
      for (const Vector3& p : points(*object)) all.push_back(p);
    }
    return all;
  }

  std::unique_ptr<pc::TestMachine> machine;
};

void expectSamePoints(const std::vector<Vector3>& a, const std::vector<Vector3>& b,
                      float tolerance) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, tolerance) << i;
    EXPECT_NEAR(a[i].y, b[i].y, tolerance) << i;
    EXPECT_NEAR(a[i].z, b[i].z, tolerance) << i;
  }
}

TEST_F(AutomaticRun, TurnFillsTheRotationBlockWithReducedAngles) {
  start(kNearThenFar);
  MeshObject& object = *currentScene->objects[0];
  const struct {
    int16_t x, y, z;     // angles given
    int16_t rx, ry, rz;  // the same reduced with the sign of the dividend
  } cases[] = {
      {370, -365, 725, 10, -5, 5},
      {360, -360, 720, 0, 0, 0},
      {-32768, 32767, 359, -8, 7, 359},
  };
  for (const auto& c : cases) {
    turnObjectXYZ(object, c.x, c.y, c.z);
    const RotationBlock& r = object.rotation;
    EXPECT_EQ(r.sinX, sinDeg(c.rx));
    EXPECT_EQ(r.cosX, cosDeg(c.rx));
    EXPECT_EQ(r.sinY, sinDeg(c.ry));
    EXPECT_EQ(r.cosY, cosDeg(c.ry));
    EXPECT_EQ(r.sinZ, sinDeg(c.rz));
    EXPECT_EQ(r.cosZ, cosDeg(c.rz));
  }
}

TEST_F(AutomaticRun, WholeTurnsLeaveEveryPointWhereItWas) {
  start(kNearThenFar);
  const std::vector<Vector3> before = scenePoints();
  for (MeshObject* object : currentScene->objects) turnObjectXYZ(*object, 360, -360, 720);
  expectSamePoints(scenePoints(), before, 0.0f);
}

TEST_F(AutomaticRun, SeventyTwoTurnsOfFiveDegreesComeBackAboutTheWorldOrigin) {
  start(kNearThenFar);
  MeshObject& object = *currentScene->objects[1];
  const std::vector<Vector3> before = points(object);
  const Vector3 origin = object.originPoint->world;
  turnObjectXYZ(object, 5, 0, 0);
  // The far triangle's midpoint lies well away from the world origin, so a
  // turn about the origin moves it; the origin point itself stays.
  EXPECT_GT(std::fabs(object.midpoint->world.y - before[0].y), 1.0f);
  for (int i = 1; i < 72; ++i) turnObjectXYZ(object, 5, 0, 0);
  expectSamePoints(points(object), before, 0.05f);
  EXPECT_EQ(object.originPoint->world.x, origin.x);
  EXPECT_EQ(object.originPoint->world.y, origin.y);
  EXPECT_EQ(object.originPoint->world.z, origin.z);
}

TEST_F(AutomaticRun, FramesUntilTheLimitOrAKey) {
  const uint8_t xMake = 0x2D, xBreak = 0xAD;
  const struct {
    int keyBeforeFrame;  // -1 none, 0 typed ahead
    int framesShown;
  } cases[] = {{-1, kAutomaticFrameLimit}, {0, 0}, {4, 3}};
  for (const auto& c : cases) {
    restart();
    start(kNearThenFar);
    if (c.keyBeforeFrame >= 0) machine->queueScanCodes({xMake, xBreak}, c.keyBeforeFrame);
    if (c.keyBeforeFrame == 0) machine->deliverKeys();
    const std::vector<Vector3> before = scenePoints();
    runAutomatic(0, 0, 0);
    EXPECT_EQ(machine->framesShown(), c.framesShown) << c.keyBeforeFrame;
    // The key that stopped the run is still waiting.
    EXPECT_EQ(pc::kbhit(), c.keyBeforeFrame >= 0);
    if (c.keyBeforeFrame >= 0) {
      EXPECT_EQ(pc::getch(), 'x');
    }
    expectSamePoints(scenePoints(), before, 0.0f);
  }
}

TEST_F(AutomaticRun, ObjectsAreDrawnInFileOrder) {
  start(kNearThenFar);
  machine->queueScanCodes({0x2D, 0xAD}, 2);
  runAutomatic(0, 0, 0);
  ASSERT_EQ(machine->framesShown(), 1);
  // Screen centre: both triangles cover it, the far one was drawn last.
  // (160, 69): only the far triangle.
  const uint8_t farColour = shownPixel(160, 69);
  EXPECT_NE(farColour, 0);
  EXPECT_NE(farColour, 255);  // the near triangle is fully lit, the far one is not
  EXPECT_EQ(shownPixel(160, 100), farColour);
}

}  // namespace

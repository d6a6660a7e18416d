// The motion commands on a single point and on a whole mesh object, and the
// whole-object moves, turns and origin changes they are built from.
#include "app/motion.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/automatic.h"
#include "input/commands.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

constexpr float kTolerance = 1e-3f;

ScenePoint pointAt(float x, float y, float z) {
  ScenePoint p{};
  p.world = {x, y, z};
  p.local = {x, y, z};
  return p;
}

template <typename Point>
void expectAt(const Point& p, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(p.world.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(p.world.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(p.world.z, expected.z, kTolerance) << what;
}

// The axes of the camera at (0, 0, -1024) looking at (0, 0, 0), and of one at
// (0, 0, 0) looking along +X.
const Camera kDefaultAxes{nullptr, nullptr, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
const Camera kSideAxes{nullptr, nullptr, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};

using Field = int16_t CommandState::*;

struct MotionCase {
  const char* name;
  std::vector<Field> fields;
  int16_t step;
  Vector3 start;
  Vector3 expected;
  const Camera* camera = &kDefaultAxes;
  // Where an object's vertex ends when that differs from a point: a move
  // takes the vertices' pivot along, the midpoint's stays.
  std::optional<Vector3> vertexExpected = {};
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

const MotionCase kMotionCases[] = {
    {"UpMovesTowardsTheEye", {&CommandState::moveForward}, 4, {0, 0, 0}, {0, 0, -4}},
    {"DownMovesAway", {&CommandState::moveBackward}, 4, {0, 0, 0}, {0, 0, 4}},
    {"AltLeft", {&CommandState::moveLeft}, 4, {0, 0, 0}, {-4, 0, 0}},
    {"AltRight", {&CommandState::moveRight}, 4, {0, 0, 0}, {4, 0, 0}},
    {"AltUp", {&CommandState::moveUp}, 4, {0, 0, 0}, {0, 4, 0}},
    {"AltDown", {&CommandState::moveDown}, 4, {0, 0, 0}, {0, -4, 0}},
    {"LeftTurnsAboutY", {&CommandState::turnLeft}, 4, {10, 0, 0}, {9.9756f, 0, -0.6976f}},
    {"RightTurnsAboutY", {&CommandState::turnRight}, 4, {10, 0, 0}, {9.9756f, 0, 0.6976f}},
    {"CtrlUpTurnsAboutX", {&CommandState::turnUp}, 4, {0, 10, 0}, {0, 9.9756f, -0.6976f}},
    {"CtrlDownTurnsAboutX", {&CommandState::turnDown}, 4, {0, 10, 0}, {0, 9.9756f, 0.6976f}},
    {"CtrlRightRolls", {&CommandState::rollClockwise}, 4, {10, 0, 0}, {9.9756f, 0.6976f, 0}},
    {"CtrlLeftRolls", {&CommandState::rollAnticlockwise}, 4, {10, 0, 0}, {9.9756f, -0.6976f, 0}},
    {"UpAndDownCancel",
     {&CommandState::moveForward, &CommandState::moveBackward},
     4,
     {0, 0, 0},
     {0, 0, 0}},
    {"MoveBeforeTurn",
     {&CommandState::turnLeft, &CommandState::moveForward},
     4,
     {10, 0, 0},
     {9.6966f, 0, -4.6879f},
     &kDefaultAxes,
     Vector3{9.9756f, 0, -4.6976f}},
    {"StepZeroChangesNothing",
     {&CommandState::moveForward, &CommandState::moveRight, &CommandState::moveUp,
      &CommandState::turnUp, &CommandState::turnLeft, &CommandState::rollClockwise},
     0,
     {10, 2, 3},
     {10, 2, 3}},
    {"NegativeStepReverses", {&CommandState::moveForward}, -4, {0, 0, 0}, {0, 0, 4}},
    {"MovesFollowTheCameraAxes",
     {&CommandState::moveForward, &CommandState::moveRight},
     4,
     {0, 0, 0},
     {-4, 0, -4},
     &kSideAxes},
};

class Motion : public ::testing::TestWithParam<MotionCase> {
 protected:
  void SetUp() override {
    buildTrigTables();
    camera_ = *GetParam().camera;
    currentCamera = &camera_;
    resetCommands(Commands);
    for (Field field : GetParam().fields) Commands.*field = 1;
  }
  void TearDown() override {
    resetCommands(Commands);
    currentCamera = nullptr;
  }
  Camera camera_;
};

TEST_P(Motion, OfAPoint) {
  const MotionCase& c = GetParam();
  ScenePoint light = pointAt(c.start.x, c.start.y, c.start.z);
  movePoint(light, c.step);
  expectAt(light, c.expected, "light");
}

// The same fields on an object with its origin point at the world origin move
// a vertex at the same place to the same place.
TEST_P(Motion, OfAnObject) {
  const MotionCase& c = GetParam();
  ScenePoint origin = pointAt(0, 0, 0);
  ScenePoint midpoint = pointAt(c.start.x, c.start.y, c.start.z);
  MeshObject object{};
  object.originPoint = &origin;
  object.midpoint = &midpoint;
  object.vertices = {pointAt(c.start.x, c.start.y, c.start.z)};
  moveObject(object, c.step);
  expectAt(object.vertices[0], c.vertexExpected.value_or(c.expected), "vertex");
  expectAt(midpoint, c.expected, "midpoint");
}

INSTANTIATE_TEST_SUITE_P(Commands, Motion, ::testing::ValuesIn(kMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An object of two vertices and one normal point, all attached to an origin
// point at the world origin.
class ObjectMotion : public ::testing::Test {
 protected:
  void SetUp() override { buildTrigTables(); }
  MeshObject made() {
    MeshObject o{};
    o.originPoint = &origin;
    o.midpoint = &midpoint;
    o.vertices = {pointAt(3, 0, 0), pointAt(0, 5, 0)};
    o.normalPoints = {{{0, 0, 1}, {0, 0, 1}}};
    return o;
  }
  ScenePoint origin = pointAt(0, 0, 0);
  ScenePoint midpoint = pointAt(2, 0, 0);
  MeshObject object = made();
  ScenePoint& vertexA = object.vertices[0];
  ScenePoint& vertexB = object.vertices[1];
  NormalPoint& normal = object.normalPoints[0];
};

TEST_F(ObjectMotion, TranslateMovesPositionsButNotNormals) {
  translateObject(object, 1, 2, 3);
  expectAt(origin, {1, 2, 3}, "origin");
  expectAt(midpoint, {3, 2, 3}, "midpoint");
  expectAt(vertexA, {4, 2, 3}, "vertex A");
  expectAt(vertexB, {1, 7, 3}, "vertex B");
  // Measured from the origin point's new position.
  EXPECT_FLOAT_EQ(vertexA.local.x, 3);
  EXPECT_FLOAT_EQ(vertexA.origin.z, 3);
  EXPECT_EQ(normal.world.z, 1);
  EXPECT_EQ(normal.local.z, 1);
  EXPECT_EQ(normal.world.x, 0);
}

TEST_F(ObjectMotion, TurnsLeaveTheOriginPointAndAVertexOnIt) {
  setOrigin(object, 3, 0, 0);  // vertex A now sits on the origin point
  for (auto turn : {turnObjectX, turnObjectY, turnObjectZ}) turn(object, 90);
  expectAt(origin, {3, 0, 0}, "origin");
  expectAt(vertexA, {3, 0, 0}, "vertex on the origin");
}

TEST_F(ObjectMotion, TurnsCarryNormalsAboutTheWorldOrigin) {
  turnObjectY(object, 90);
  expectAt(normal, {1, 0, 0}, "normal");
  expectAt(vertexB, {0, 5, 0}, "vertex on the axis");
}

TEST_F(ObjectMotion, AngleIsReducedModulo360) {
  turnObjectZ(object, 450);
  expectAt(vertexA, {0, 3, 0}, "vertex");
  EXPECT_FLOAT_EQ(object.rotation.sinZ, sinDeg(90));
}

TEST_F(ObjectMotion, SetOriginMovesNoVertexAndBecomesThePivot) {
  setOrigin(object, 2, 0, 0);
  expectAt(vertexA, {3, 0, 0}, "vertex after setOrigin");
  expectAt(vertexB, {0, 5, 0}, "vertex B after setOrigin");
  expectAt(midpoint, {2, 0, 0}, "midpoint untouched");
  turnObjectY(object, 90);
  expectAt(vertexA, {2, 0, -1}, "vertex after the turn");
}

// After the origin point alone has moved to (2, 0, 0) the vertices still turn
// about (0, 0, 0); a move of the whole object or a new origin makes them turn
// about (2, 0, 0).
struct RepivotCase {
  const char* name;
  void (*repivot)(MeshObject&);
};
void PrintTo(const RepivotCase& c, std::ostream* os) { *os << c.name; }

const RepivotCase kRepivotCases[] = {
    {"MovedAsAWhole", [](MeshObject& o) { translateObject(o, 0, 0, 0); }},
    {"OriginSetWhereItStands",
     [](MeshObject& o) {
       setOrigin(o, o.originPoint->world.x, o.originPoint->world.y, o.originPoint->world.z);
     }},
};

class Repivot : public ObjectMotion, public ::testing::WithParamInterface<RepivotCase> {};

TEST_P(Repivot, OldPivotUntilTheVerticesAreMeasuredAgain) {
  translate(origin, 2, 0, 0);
  turnObjectY(object, 90);
  expectAt(vertexA, {0, 0, -3}, "turned about the old pivot");
  GetParam().repivot(object);
  expectAt(vertexA, {0, 0, -3}, "re-measuring moves nothing");
  turnObjectY(object, 90);
  expectAt(vertexA, {-1, 0, 2}, "turned about the new pivot");
}

INSTANTIATE_TEST_SUITE_P(ObjectMotion, Repivot, ::testing::ValuesIn(kRepivotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Objects built in the model's stores, as the reader builds them.
class BuiltObject : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseSceneModel();
    buildTrigTables();
  }
  void TearDown() override { releaseSceneModel(); }
};

// Normal points keep the pivot they were attached to, where the origin point
// stood while the object was built: moving the origin point or the object,
// or a new origin, re-measures the vertices only.
TEST_F(BuiltObject, NormalsTurnAboutThePivotTheyWereAttachedTo) {
  MeshObject& object = *newMeshObject(10, 20, 30);
  addVertex(object, 0, 0, 0);
  addVertex(object, 1, 0, 0);
  addVertex(object, 0, 1, 0);
  addFaceByIndices(object, 0, 1, 2);
  prepareVertexNormals(object);
  ASSERT_EQ(normalPointCount(object), 4);
  expectAt(object.faces[0].normalPoint, {10, 20, 29}, "face normal as built");
  translate(*object.originPoint, 5, 0, 0);
  setOrigin(object, 0, 0, 0);
  translateObject(object, 1, 0, 0);
  expectAt(object.vertices[1], {12, 20, 30}, "vertex moved");
  // (0, 0, -1) turned about Y by 90 degrees is (-1, 0, 0).
  turnObjectY(object, 90);
  for (size_t i = 0; i < 4; ++i) {
    expectAt(normalPointAt(object, i), {9, 20, 30}, "normal " + std::to_string(i));
  }
  // The origin point, now at (1, 0, 0), is the vertices' pivot: vertex 0, at
  // (11, 20, 30), is (10, 20, 30) from it, turned to (30, 20, -10).
  expectAt(object.vertices[0], {31, 20, -10}, "vertex turned about the origin point");
  expectAt(*object.originPoint, {1, 0, 0}, "origin point");
}

// The whole-object moves and turns count in 16 bits, as the object's counts
// do: past 65,535 points they reach the first (count mod 65,536) only, the
// normal points of the faces first. The automatic run's turn reaches all.
TEST_F(BuiltObject, SixteenBitCountsLimitWhatTheMotionCommandsReach) {
  MeshObject& object = *newMeshObject(0, 0, 0);
  addVertex(object, 0, 0, 0);
  addVertex(object, 1, 0, 0);
  addVertex(object, 0, 1, 0);
  for (int i = 0; i < 65536; ++i) addVertex(object, 1, 0, 0);
  ASSERT_EQ(vertexCount(object), 3);
  for (int f = 0; f < 10; ++f) addFaceByIndices(object, 0, 1, 2);
  for (int n = 0; n < 65541; ++n) addNormalPoint(object, 1, 0, 0);
  ASSERT_EQ(normalPointCount(object), 15);

  translateObject(object, 0, 0, 2);
  expectAt(object.vertices[2], {0, 1, 2}, "vertex 2 moved");
  expectAt(object.vertices[3], {1, 0, 0}, "vertex 3 left");
  // About Z by 90 degrees (1, 0, 0) becomes (0, 1, 0) and (0, 0, -1) stays.
  turnObjectZ(object, 90);
  expectAt(object.vertices[1], {0, 1, 2}, "vertex 1 turned");
  expectAt(object.vertices[3], {1, 0, 0}, "vertex 3 not turned");
  for (int f = 0; f < 10; ++f) expectAt(object.faces[f].normalPoint, {0, 0, -1}, "face normal");
  for (int n = 0; n < 5; ++n) {
    expectAt(object.normalPoints[n], {0, 1, 0}, "normal point " + std::to_string(10 + n));
  }
  expectAt(object.normalPoints[5], {1, 0, 0}, "normal point 15 not turned");
  expectAt(object.normalPoints.back(), {1, 0, 0}, "last normal point not turned");

  turnObjectXYZ(object, 0, 0, 90);
  expectAt(object.vertices.back(), {0, 1, 0}, "every vertex turned");
  expectAt(object.normalPoints[5], {0, 1, 0}, "every normal point turned");
  expectAt(object.normalPoints.back(), {0, 1, 0}, "the last normal point turned");
}

}  // namespace

// The motion commands on a single point and on a whole mesh object, and the
// whole-object moves, turns and origin changes they are built from.
#include "app/motion.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "input/commands.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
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

}  // namespace

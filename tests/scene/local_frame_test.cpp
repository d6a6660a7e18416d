/*
 * Checks points that carry a local position about a pivot beside their world position. attach and
 * rebase choose the pivot, the turns rotate the local position and rebuild the world position as
 * pivot plus local, and translate shifts both. Turns come in two forms, by whole degrees through
 * the trig tables or by a block of ready sines and cosines. Most comparisons are exact, because
 * two routes to one result must use the same table values and the same arithmetic.
 */
#include "scene/local_frame.h"

#include <gtest/gtest.h>

#include "scene/scene_point.h"
#include "scene_model_fixture.h"

namespace {

using LocalFrameTest = SceneModelTest;

using Turn = void (*)(ScenePoint&, int16_t);
struct NamedTurn {
  const char* name;
  Turn turn;
};
const NamedTurn kTurns[] = {{"X", rotateX}, {"Y", rotateY}, {"Z", rotateZ}};

// A point at local (1.5, -2.25, 3.75) about a pivot at (10, 20, 30).
ScenePoint& pivotedPoint() {
  // These fractions are exact in binary, so sums such as 20 - 2.25 = 17.75 can be compared without
  // a tolerance.
  ScenePoint& point = *newScenePoint(1.5f, -2.25f, 3.75f);
  ScenePoint& pivot = *newScenePoint(10, 20, 30);
  attach(point, pivot);
  return point;
}

// An exact match needs a sine of exactly 0 and a cosine of exactly 1 for 360 degrees too, so a
// full turn must count as angle 0.
TEST_F(LocalFrameTest, WholeTurnsLeaveThePointExactlyInPlace) {
  for (const NamedTurn& t : kTurns) {
    for (int16_t angle : {0, 360, -360}) {
      SCOPED_TRACE(testing::Message() << t.name << " " << angle);
      ScenePoint& point = pivotedPoint();
      t.turn(point, angle);
      expectExact(point.local, {1.5f, -2.25f, 3.75f});
      expectExact(point.world, {11.5f, 17.75f, 33.75f});
    }
  }
}

// The remainder of -370 by 360 is -10 in C++, not 350. The cases -370 to -10 and -10 to 350
// together show that negative angles reach the same table values as their positive equals.
TEST_F(LocalFrameTest, AnglesReduceWithTheSignOfTheDividend) {
  struct Case {
    int16_t angle;
    int16_t same;
  };
  const Case cases[] = {{-90, 270}, {370, 10}, {-370, -10}, {-10, 350}, {720 + 45, 45}};
  for (const NamedTurn& t : kTurns) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << t.name << " " << c.angle);
      ScenePoint& a = pivotedPoint();
      ScenePoint& b = pivotedPoint();
      t.turn(a, c.angle);
      t.turn(b, c.same);
      expectExact(a.local, b.local);
      expectExact(a.world, b.world);
    }
  }
}

// X turns y towards z, Y turns x towards -z and Z turns x towards y. A point without a pivot has
// its origin at zero, so its world position equals its local one.
TEST_F(LocalFrameTest, QuarterTurnsFollowTheAxes) {
  struct Case {
    Turn turn;
    Vector3 before;
    Vector3 after;
  };
  const Case cases[] = {
      {rotateX, {0, 1, 0}, {0, 0, 1}},
      {rotateY, {1, 0, 0}, {0, 0, -1}},
      {rotateZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    ScenePoint& point = *newScenePoint(c.before.x, c.before.y, c.before.z);
    c.turn(point, 90);
    expectNear(point.local, c.after, 1e-6f);
    expectExact(point.world, point.local);
  }
  // The turned coordinate is the table's tiny cosine of 90 degrees, not 0.
  ScenePoint& point = *newScenePoint(0, 1, 0);
  rotateX(point, 90);
  EXPECT_EQ(point.local.y, CosineTable[90]);
  EXPECT_EQ(point.local.z, 1.0f);
}

// Rebased on itself, the point has a local position of zero, which no rotation can move.
TEST_F(LocalFrameTest, PointOnItsPivotStaysUnderEveryTurn) {
  ScenePoint& point = *newScenePoint(4, 5, 6);
  rebase(point, point);
  expectExact(point.local, {0, 0, 0});
  for (const NamedTurn& t : kTurns) {
    t.turn(point, 37);
    expectExact(point.world, {4, 5, 6});
  }
}

TEST_F(LocalFrameTest, RebaseKeepsTheWorldPositionAndTurnsAboutThePivot) {
  ScenePoint& point = *newScenePoint(5, 0, 0);
  ScenePoint& pivot = *newScenePoint(2, 0, 0);
  rebase(point, pivot);
  expectExact(point.local, {3, 0, 0});
  expectExact(point.world, {5, 0, 0});
  // Local (3, 0, 0) turns to (0, 3, 0), and adding the pivot (2, 0, 0) gives (2, 3, 0).
  rotateZ(point, 90);
  expectNear(point.world, {2, 3, 0}, 1e-6f);
}

// Unlike rebase, attach keeps the local position and lets the world position change: 1 + 2 = 3.
// rebase would have kept world 1 and made local -1.
TEST_F(LocalFrameTest, AttachMovesThePointWithThePivot) {
  ScenePoint& point = *newScenePoint(1, 0, 0);
  ScenePoint& pivot = *newScenePoint(2, 0, 0);
  attach(point, pivot);
  expectExact(point.local, {1, 0, 0});
  expectExact(point.world, {3, 0, 0});
}

// rebase takes the pivot's position at the time of the call. Following the moved pivot would turn
// the point about x = 10.
TEST_F(LocalFrameTest, PivotMovedLaterIsNotFollowed) {
  ScenePoint& point = *newScenePoint(5, 0, 0);
  ScenePoint& pivot = *newScenePoint(2, 0, 0);
  rebase(point, pivot);
  translate(pivot, 8, 0, 0);
  expectExact(pivot.world, {10, 0, 0});
  rotateZ(point, 90);
  expectNear(point.world, {2, 3, 0}, 1e-6f);
}

// The pivot stays at (10, 20, 30), so local and world must move by the same amount to keep their
// difference.
TEST_F(LocalFrameTest, TranslateShiftsLocalAndWorld) {
  ScenePoint& point = pivotedPoint();
  translate(point, 0.5f, 0.25f, -3.75f);
  expectExact(point.local, {2, -2, 0});
  expectExact(point.world, {12, 18, 30});
}

// The block turns about Z, then X, then Y: the same as the three single turns
// in that order, and not the same as X, Y, Z.
TEST_F(LocalFrameTest, RotateXYZByTurnsZThenXThenY) {
  // A block holds sine and cosine for X, then Y, then Z. With quarter turns (1, 2, 3) becomes (-2,
  // 1, 3) about Z, (-2, -3, 1) about X and (1, -3, 2) about Y.
  const RotationBlock quarter = {1, 0, 1, 0, 1, 0};
  ScenePoint& point = *newScenePoint(1, 2, 3);
  rotateXYZBy(point, quarter);
  expectExact(point.local, {1, -3, 2});

  const RotationBlock blocks[] = {
      quarter,
      {SineTable[30], CosineTable[30], SineTable[45], CosineTable[45], SineTable[100],
       CosineTable[100]},
      {SineTable[350], CosineTable[350], SineTable[7], CosineTable[7], SineTable[211],
       CosineTable[211]},
  };
  for (const RotationBlock& block : blocks) {
    ScenePoint& combined = pivotedPoint();
    ScenePoint& zxy = pivotedPoint();
    ScenePoint& xyz = pivotedPoint();
    rotateXYZBy(combined, block);
    rotateZBy(zxy, block);
    rotateXBy(zxy, block);
    rotateYBy(zxy, block);
    rotateXBy(xyz, block);
    rotateYBy(xyz, block);
    rotateZBy(xyz, block);
    expectExact(combined.local, zxy.local);
    expectExact(combined.world, zxy.world);
    // For the quarter turns, x ends at 1.5 in the order Z, X, Y but at 3.75 in the order X, Y, Z.
    EXPECT_NE(combined.local.x, xyz.local.x);
  }
}

// The block has a different angle for each axis, so a turn that read another axis's pair would not
// match.
TEST_F(LocalFrameTest, BlockTurnsMatchTableTurns) {
  const RotationBlock block = {sinDeg(25),  cosDeg(25),  sinDeg(-40),
                               cosDeg(-40), sinDeg(133), cosDeg(133)};
  struct Case {
    void (*byBlock)(ScenePoint&, const RotationBlock&);
    Turn byAngle;
    int16_t angle;
  };
  const Case cases[] = {
      {rotateXBy, rotateX, 25}, {rotateYBy, rotateY, -40}, {rotateZBy, rotateZ, 133}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ScenePoint& a = pivotedPoint();
    ScenePoint& b = pivotedPoint();
    c.byBlock(a, block);
    c.byAngle(b, c.angle);
    expectExact(a.local, b.local);
    expectExact(a.world, b.world);
  }
}

}  // namespace

/*
 * Checks the degree-indexed sine and cosine tables, the lookups that accept negative angles, and
 * the small vector helpers. difference() and normaliseScratch() pass their result through the
 * shared scratchPoint, so they are tested as a pair and in that order.
 */
#include "scene/trig.h"

#include <gtest/gtest.h>

#include "scene/scene_point.h"
#include "scene_model_fixture.h"

namespace {

using TrigTest = SceneModelTest;

TEST_F(TrigTest, ExactTableEntries) {
  struct Case {
    const float* table;
    int index;
    float value;
  };
  const Case cases[] = {
      {SineTable, 0, 0.0f},    {SineTable, 30, 0.5f},  {SineTable, 90, 1.0f},
      {SineTable, 270, -1.0f}, {CosineTable, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Compared without tolerance, so these entries must be exactly the listed floats.
    EXPECT_EQ(c.table[c.index], c.value);
  }
}

// The ten-digit pi leaves tiny non-zero values where the exact ones are 0.
TEST_F(TrigTest, TinyEntriesFromTheTenDigitPi) {
  struct Case {
    const float* table;
    int index;
    double value;
  };
  const Case cases[] = {
      {CosineTable, 90, -2.0510e-10},
      {SineTable, 180, -4.1021e-10},
      {CosineTable, 270, 6.1531e-10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_NE(c.table[c.index], 0.0f);
    // The tolerance is five units of the last written digit. The expected size grows with the
    // angle, about 2.05e-10 for each 90 degrees.
    EXPECT_NEAR(c.table[c.index], c.value, 0.0005e-10);
  }
}

TEST_F(TrigTest, NegativeAnglesFoldOntoTheTable) {
  struct Case {
    int16_t angle;
    float sine;
    float cosine;
  };
  // A negative angle reads the entry 360 higher: -90 gives 270 and -359 gives 1. The cases reach
  // both ends of the accepted range, -359 and 359.
  const Case cases[] = {
      {0, 0.0f, 1.0f},
      {-90, SineTable[270], CosineTable[270]},
      {-1, SineTable[359], CosineTable[359]},
      {-359, SineTable[1], CosineTable[1]},
      {359, SineTable[359], CosineTable[359]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(sinDeg(c.angle), c.sine);
    EXPECT_EQ(cosDeg(c.angle), c.cosine);
  }
  EXPECT_EQ(sinDeg(-90), -1.0f);
  EXPECT_NEAR(cosDeg(-1), 0.99985f, 1e-5f);
}

TEST_F(TrigTest, DifferenceAndNormalise) {
  struct Case {
    Vector3 a;
    Vector3 b;
    Vector3 difference;
    Vector3 unit;
  };
  const Case cases[] = {
      {{3, 0, 4}, {0, 0, 0}, {3, 0, 4}, {0.6f, 0, 0.8f}},
      {{5, 7, 9}, {5, 7, 9}, {0, 0, 0}, {0, 0, 0}},  // a zero vector stays zero
      {{1, 2, 2}, {0, 4, 0}, {1, -2, 2}, {1.0f / 3, -2.0f / 3, 2.0f / 3}},
  };
  for (const Case& c : cases) {
    ScenePoint& a = *newScenePoint(c.a.x, c.a.y, c.a.z);
    ScenePoint& b = *newScenePoint(c.b.x, c.b.y, c.b.z);
    // Leaves a - b in scratchPoint->world, which normaliseScratch() then scales in place. For (3,
    // 0, 4) the length is 5, giving (0.6, 0, 0.8).
    difference(a, b);
    expectExact(scratchPoint->world, c.difference);
    normaliseScratch();
    EXPECT_FLOAT_EQ(scratchPoint->world.x, c.unit.x);
    EXPECT_FLOAT_EQ(scratchPoint->world.y, c.unit.y);
    EXPECT_FLOAT_EQ(scratchPoint->world.z, c.unit.z);
  }
}

TEST_F(TrigTest, DotOfWorldCoordinates) {
  const ScenePoint& a = *newScenePoint(1.5f, -2.0f, 4.0f);
  const ScenePoint& b = *newScenePoint(2.0f, 3.0f, 0.25f);
  // The sum is 3 - 6 + 1 = -2. These inputs and products are exact in binary, so no tolerance is
  // needed.
  EXPECT_EQ(dot(a, b), 1.5 * 2.0 - 2.0 * 3.0 + 4.0 * 0.25);
}

}  // namespace
